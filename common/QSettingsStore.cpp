#include "common/QSettingsStore.h"

#include "common/AppError.h"

#include <memory>

namespace common {

namespace {

std::unique_ptr<QSettings> openSettings(QSettings::Scope scope)
{
    auto settings = std::make_unique<QSettings>(
        QSettings::IniFormat, scope, QStringLiteral("Corvanta"), QStringLiteral("Corvanta"));
    settings->beginGroup(QStringLiteral("Quillstrip Software"));
    return settings;
}

} // namespace

QSettingsStore::QSettingsStore(QSettings::Scope scope)
    : m_scope(scope)
{}

QString QSettingsStore::read(const QString& key, const QString& defaultText) const
{
    // A fresh QSettings per call: values written by another program are seen at once.
    return openSettings(m_scope)->value(key, defaultText).toString();
}

void QSettingsStore::write(const QString& key, const QString& text)
{
    auto settings = openSettings(m_scope);
    settings->setValue(key, text);
    // Without sync() QSettings writes later, and a failure would never reach the caller.
    settings->sync();
    if (settings->status() != QSettings::NoError)
        throw AppError(
            AppError::PermissionDenied,
            QStringLiteral("Cannot write the settings file: %1").arg(settings->fileName()));
}

QString QSettingsStore::fileName() const
{
    return openSettings(m_scope)->fileName();
}

} // namespace common
