#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>

namespace {

// The program ends normally on SIGTERM once its main window is up: until then the signal's
// default action would kill it. /proc shows when the handler is in place.
bool catchesTermination(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) {
        return false;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:")) {
            const quint64 caught = line.mid(7).trimmed().toULongLong(nullptr, 16);
            return caught & (quint64(1) << (SIGTERM - 1));
        }
    }
    return false;
}

// Descriptors above the standard three that process pid holds without close-on-exec: each of them
// would reach every program it starts.
QList<int> inheritableDescriptors(qint64 pid)
{
    QList<int> found;
    const QDir folder(QStringLiteral("/proc/%1/fdinfo").arg(pid));
    for (const QString& name : folder.entryList(QDir::Files)) {
        QFile info(folder.filePath(name));
        if (name.toInt() <= 2 || !info.open(QIODevice::ReadOnly)) {
            continue; // a standard one, or closed meanwhile
        }
        for (const QByteArray& line : info.readAll().split('\n')) {
            if (line.startsWith("flags:") &&
                !(line.mid(6).trimmed().toUInt(nullptr, 8) & O_CLOEXEC)) {
                found.append(name.toInt());
            }
        }
    }
    return found;
}

// Starts a copy of the program alone in folder (none of the optional files beside it) and waits
// until its main window is up. A start-up that failed would stop at an error report and never
// get there.
bool startUntilUp(QProcess& process, const QTemporaryDir& folder)
{
    const QString program = folder.filePath(QStringLiteral("quillstrip"));
    if (!QFile::copy(QStringLiteral(QUILLSTRIP_PROGRAM), program)) {
        return false;
    }
    process.setProgram(program);
    process.start();
    if (!process.waitForStarted()) {
        return false;
    }
    return QTest::qWaitFor(
               [&] {
                   return process.state() != QProcess::Running ||
                          catchesTermination(process.processId());
               },
               60000) &&
           process.state() == QProcess::Running;
}

void endByTermination(QProcess& process)
{
    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    QVERIFY(process.waitForFinished());
}

} // namespace

class StartupTest : public QObject
{
    Q_OBJECT

private slots:

    void startsWithoutOptionalFilesAndCloses()
    {
        QTemporaryDir folder;
        QProcess process;
        QVERIFY(startUntilUp(process, folder));

        endByTermination(process);
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
    }

    // Every descriptor the running program opened closes on exec, so the transformers it starts
    // hold none of them. Only what this test itself hands on unknowingly is excused.
    void opensNoDescriptorItsProgramsWouldInherit()
    {
        const QList<int> handedOn = inheritableDescriptors(QCoreApplication::applicationPid());
        QTemporaryDir folder;
        QProcess process;
        QVERIFY(startUntilUp(process, folder));
        const QList<int> held = inheritableDescriptors(process.processId());
        endByTermination(process);
        for (const int fd : held) {
            QVERIFY2(handedOn.contains(fd), qPrintable(QStringLiteral("descriptor %1").arg(fd)));
        }
    }

    void helpAndVersionNeedNoDisplay_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QByteArray>("expectedStart");
        QTest::addRow("help") << QStringLiteral("--help") << QByteArray("Usage: ");
        QTest::addRow("version") << QStringLiteral("--version")
                                 << QByteArray("quillstrip " QUILLSTRIP_VERSION "\n");
    }

    // With the X11 window system asked for and no display to reach, a window would end the
    // program with an error; these options must answer before one exists.
    void helpAndVersionNeedNoDisplay()
    {
        QFETCH(QString, option);
        QFETCH(QByteArray, expectedStart);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(QUILLSTRIP_PROGRAM), {option, QStringLiteral("a.txt")});
        QVERIFY(process.waitForFinished());
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        const QByteArray out = process.readAllStandardOutput();
        QVERIFY2(out.startsWith(expectedStart), out.constData());
        QCOMPARE(process.readAllStandardError(), QByteArray());
    }

    void unknownOptionNeedsNoDisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("named");
        QTest::addRow("alone") << QStringList{QStringLiteral("--bogus")} << QByteArray("--bogus");
        QTest::addRow("one dash") << QStringList{QStringLiteral("-bogus"), QStringLiteral("a.txt")}
                                  << QByteArray("-bogus");
        QTest::addRow("after Qt's own options") << QStringList{QStringLiteral("-platform"),
                                                               QStringLiteral("offscreen"),
                                                               QStringLiteral("-reverse"),
                                                               QStringLiteral("--bogus=1")}
                                                << QByteArray("--bogus=1");
    }

    // Without a display and without a platform asked for, Qt would end the program as the window
    // system failed to start; an unknown option must be told first.
    void unknownOptionNeedsNoDisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, named);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(variable));
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(QUILLSTRIP_PROGRAM), arguments);
        QVERIFY(process.waitForFinished());
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.readAllStandardError(),
                 "quillstrip: unknown option '" + named +
                     "'\nUsage: quillstrip [OPTION]... [FILE|FOLDER]...\n"
                     "Try 'quillstrip --help' for more information.\n");
        QCOMPARE(process.exitCode(), 2);
        QCOMPARE(process.readAllStandardOutput(), QByteArray());
    }
};

QTEST_GUILESS_MAIN(StartupTest)
#include "StartupTest.moc"
