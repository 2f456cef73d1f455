#include "app/CommandLine.h"
#include "app/ProgramWindows.h"
#include "app/TerminationSignals.h"
#include "batch/CommandLinePaths.h"
#include "common/QSettingsStore.h"
#include "common/QtUiServices.h"
#include "engine/SystemProcessRunner.h"
#include "resources/ProgramIcon.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    if (app::answersWithoutWindow(argc, argv)) {
        QCoreApplication console(argc, argv);
        app::readCommandLine(argc, argv); // prints and ends the program
    }
    QApplication application(argc, argv);
    const QList<QByteArray> paths = app::readCommandLine(argc, argv);
    QApplication::setWindowIcon(resources::programIcon());
    // The windows end the program themselves when either is closed.
    QApplication::setQuitOnLastWindowClosed(false);

    common::QtUiServices ui;
    common::QSettingsStore settings;
    // One runner per window: each window runs one transformer at a time.
    engine::SystemProcessRunner mainRunner;
    engine::SystemProcessRunner batchRunner;
    app::ProgramWindows windows(
        ui, settings, mainRunner, batchRunner, QCoreApplication::applicationDirPath());
    if (paths.isEmpty())
        windows.form1().show();
    else
        windows.startWithFiles(batch::admitCommandLinePaths(paths, batch::currentFolderBytes()));
    app::endOnTerminationSignals();
    return QApplication::exec();
}
