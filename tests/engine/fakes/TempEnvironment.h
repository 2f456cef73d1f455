#pragma once

#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

namespace engine {

/// Points TEMP at a fresh temporary folder while it lives and restores the old value afterwards, so
/// a test's conversions never touch the real temporary folder.
class TempEnvironment
{
public:
    TempEnvironment()
        : m_hadTemp(qEnvironmentVariableIsSet("TEMP"))
        , m_oldTemp(qgetenv("TEMP"))
    {
        qputenv("TEMP", QFile::encodeName(m_base.path()));
    }

    ~TempEnvironment()
    {
        if (m_hadTemp) {
            qputenv("TEMP", m_oldTemp);
        } else {
            qunsetenv("TEMP");
        }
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

private:
    QTemporaryDir m_base;
    bool m_hadTemp;
    QByteArray m_oldTemp;
};

} // namespace engine
