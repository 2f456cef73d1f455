#pragma once

#include "tests/support/RestoredVariable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace testsupport {

// An empty home folder of the test's own, with its config folder inside, while this object lives:
// HOME and XDG_CONFIG_HOME name them, XDG_DATA_HOME is unset (so the data folder and its trash are
// the home's own), and all are set back as they were afterwards. So the desktop, documents,
// trash and user-dirs.dirs a test sees are the ones it makes.
class TemporaryHome
{
public:
    TemporaryHome()
    {
        qputenv("HOME", QFile::encodeName(path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(configFolder()));
        qunsetenv("XDG_DATA_HOME");
    }

    TemporaryHome(const TemporaryHome&) = delete;

    TemporaryHome& operator=(const TemporaryHome&) = delete;

    QString path() const { return m_folder.path(); }

    QString configFolder() const { return m_folder.filePath(QStringLiteral(".config")); }

    // Makes the folder (a path relative to home) and tells whether it exists now.
    bool makeFolder(const QString& relative) const { return QDir(path()).mkpath(relative); }

    // Names the desktop folder in user-dirs.dirs, as a desktop in the user's language does.
    bool nameDesktop(const QString& relative) const
    {
        if (!QDir().mkpath(configFolder())) {
            return false;
        }
        QFile userDirs(configFolder() + QStringLiteral("/user-dirs.dirs"));
        return userDirs.open(QIODevice::WriteOnly) &&
               userDirs.write("XDG_DESKTOP_DIR=\"$HOME/" + relative.toUtf8() + "\"\n") > 0;
    }

private:
    RestoredVariable m_home{"HOME"};
    RestoredVariable m_config{"XDG_CONFIG_HOME"};
    RestoredVariable m_data{"XDG_DATA_HOME"};
    QTemporaryDir m_folder;
};

} // namespace testsupport
