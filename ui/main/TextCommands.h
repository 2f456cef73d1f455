#pragma once

#include "common/BusyFlag.h"
#include "common/UiServices.h"

#include <QString>

namespace common {
class SettingsStore;
}

namespace engine {
class ProcessRunner;
}

namespace mainwin {

class Form1;

// The commands of the main window's push buttons. They read and write the window's text boxes,
// reach the platform only through UiServices and run the transformer through the runner, with the
// conversion options stored in the settings.
class TextCommands
{
public:
    TextCommands(Form1& window,
                 common::UiServices& ui,
                 engine::ProcessRunner& transformerRunner,
                 const common::SettingsStore& settings);

    void startConversion();
    void clearText();
    void loadTextFromFile();
    void loadSample();
    void showHelp();
    void clearResults();
    void saveResults();
    void printResults();
    void copyResults();
    void openBatchWindow();

    // True while a command works (loading, saving, printing, converting).
    bool isBusy() const { return m_busy.isSet(); }

private:
    QString location(const char* handler) const;

    Form1& m_window;
    common::UiServices& m_ui;
    engine::ProcessRunner& m_transformerRunner;
    const common::SettingsStore& m_settings;
    // The one file dialog of the window: load and save share its properties from use to use.
    common::FileDialogRequest m_commonDialog1;
    // Events are handled while the transformer runs, so a second click can arrive mid-conversion.
    bool IsConverting = false;
    // The text last loaded from a file, as the input box took it, and the code page its 8-bit
    // lines were read by when that was guessed: a conversion of that very text names the page.
    QString m_loadedText;
    QString m_loadedTextGuessedPage;
    common::BusyFlag m_busy;
};

// "Pokémon becomes Pokemon and Öland becomes Oland", the text of "Load Sample/Example Data".
QString sampleText();

// The filter that both file commands give the dialog.
QString textFileFilter();

} // namespace mainwin
