/*
 * Keeps settings in a QMap instead of a file, so a test can preset values through the constructor
 * and then check, with contains() and values(), what a window wrote.
 */
#pragma once

#include "common/SettingsStore.h"

#include <QMap>

namespace common {

// Settings held in memory, for tests of the windows.
class MemorySettingsStore : public SettingsStore
{
public:
    MemorySettingsStore() = default;

    explicit MemorySettingsStore(QMap<QString, QString> values)
        : m_values(std::move(values))
    {}

    QString read(const QString& key, const QString& defaultText) const override
    {
        // An absent key gives defaultText. write() replaces any earlier value under the same key.
        return m_values.value(key, defaultText);
    }

    void write(const QString& key, const QString& text) override { m_values.insert(key, text); }

    bool contains(const QString& key) const { return m_values.contains(key); }

    const QMap<QString, QString>& values() const { return m_values; }

private:
    QMap<QString, QString> m_values;
};

} // namespace common
