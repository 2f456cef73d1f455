#pragma once

#include "ui/main/Form1.h"

#include <memory>

namespace batch {
struct CommandLinePaths;
} // namespace batch

namespace batchwin {
class Form2;
} // namespace batchwin

namespace common {
class SettingsStore;
class UiServices;
} // namespace common

namespace engine {
class ProcessRunner;
}

namespace app {

// The program's two windows and what they share. The main window starts the program; the batch
// window is created when first shown and kept, with its list and options, while hidden. Closing
// either window ends the program at once, without running the other's closing steps.
class ProgramWindows
{
public:
    ProgramWindows(common::UiServices& ui,
                   common::SettingsStore& settings,
                   engine::ProcessRunner& mainRunner,
                   engine::ProcessRunner& batchRunner,
                   const QString& applicationFolder);
    ~ProgramWindows();

    mainwin::Form1& form1() { return m_form1; }

    // The batch window; nullptr until first shown.
    batchwin::Form2* form2() { return m_form2.get(); }

    void showBatchWindow();
    // Starts with the batch window instead of the main window, the given paths added as a drop
    // adds them and the refused ones named in one message; "< Back" leads to the main window.
    void startWithFiles(const batch::CommandLinePaths& paths);

private:
    common::UiServices& m_ui;
    common::SettingsStore& m_settings;
    engine::ProcessRunner& m_batchRunner;
    QString m_applicationFolder;
    mainwin::Form1 m_form1;
    std::unique_ptr<batchwin::Form2> m_form2;
};

} // namespace app
