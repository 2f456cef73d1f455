#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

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

} // namespace

class StartupTest : public QObject
{
    Q_OBJECT

private slots:

    // A copy of the program alone in a folder: none of the optional files beside it. A start-up
    // that failed would stop at an error report and never get its main window up.
    void startsWithoutOptionalFilesAndCloses()
    {
        QTemporaryDir folder;
        const QString program = folder.filePath(QStringLiteral("quillstrip"));
        QVERIFY(QFile::copy(QStringLiteral(QUILLSTRIP_PROGRAM), program));

        QProcess process;
        process.setProgram(program);
        process.start();
        QVERIFY(process.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(
            process.state() != QProcess::Running || catchesTermination(process.processId()), 60000);
        QCOMPARE(process.state(), QProcess::Running);

        ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
        QVERIFY(process.waitForFinished());
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(StartupTest)
#include "StartupTest.moc"
