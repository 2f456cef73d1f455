#pragma once

#include "tests/support/RestoredVariable.h"

#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

namespace engine {

/// Points TEMP at a fresh temporary folder and the user's cache folder inside it, and unsets
/// XDG_RUNTIME_DIR, while it lives; restores the old values afterwards. So a test's conversions
/// never touch the real temporary, runtime or cache folders.
class TempEnvironment
{
public:
    TempEnvironment()
    {
        qputenv("TEMP", QFile::encodeName(m_base.path()));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cacheHome()));
        qunsetenv("XDG_RUNTIME_DIR");
    }

    TempEnvironment(const TempEnvironment&) = delete;

    TempEnvironment& operator=(const TempEnvironment&) = delete;

    /// The folder TEMP names.
    QString base() const { return m_base.path(); }

    /// The private folder conversions use inside it.
    QString privateFolder() const
    {
        return m_base.path() + QStringLiteral("/quillstrip-") + QString::number(geteuid());
    }

    /// The folder XDG_CACHE_HOME names (not made).
    QString cacheHome() const { return m_base.path() + QStringLiteral("/cache"); }

private:
    testsupport::RestoredVariable m_temp{"TEMP"};
    testsupport::RestoredVariable m_cache{"XDG_CACHE_HOME"};
    testsupport::RestoredVariable m_runtime{"XDG_RUNTIME_DIR"};
    QTemporaryDir m_base;
};

} // namespace engine
