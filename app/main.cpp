#include "app/ProgramWindows.h"
#include "app/TerminationSignals.h"
#include "common/QSettingsStore.h"
#include "common/QtUiServices.h"
#include "engine/QProcessRunner.h"
#include "resources/ProgramIcon.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setWindowIcon(resources::ProgramIcon());
    // The windows end the program themselves when either is closed.
    QApplication::setQuitOnLastWindowClosed(false);

    common::QtUiServices ui;
    common::QSettingsStore settings;
    // One runner per window: each window runs one transformer at a time.
    engine::QProcessRunner mainRunner;
    engine::QProcessRunner batchRunner;
    app::ProgramWindows windows(
        ui, settings, mainRunner, batchRunner, QCoreApplication::applicationDirPath());
    windows.form1().show();
    app::EndOnTerminationSignals();
    return QApplication::exec();
}
