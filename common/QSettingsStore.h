#pragma once

#include "common/SettingsStore.h"

#include <QSettings>

namespace common {

// The settings in an INI file of the user's config folder (~/.config/Corvanta/Corvanta.ini,
// section "Quillstrip Software"); a key absent there is looked up in the system-wide file
// (/etc/xdg/Corvanta/Corvanta.ini), where an installer puts the sample list.
// SystemScope reads and writes the system-wide file only (what an installer uses).
class QSettingsStore : public SettingsStore
{
public:
    explicit QSettingsStore(QSettings::Scope scope = QSettings::UserScope);

    QString read(const QString& key, const QString& defaultText) const override;
    void write(const QString& key, const QString& text) override;

    // The file that writes go to.
    QString fileName() const;

private:
    QSettings::Scope m_scope;
};

} // namespace common
