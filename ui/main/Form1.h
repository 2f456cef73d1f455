#pragma once

#include "ui/main/SkinFramework.h"
#include "ui/main/StartupProcedures.h"
#include "ui/main/TextCommands.h"

#include <QWidget>

class QPushButton;

namespace common {
class SettingsStore;
class UiServices;
} // namespace common

namespace engine {
class ProcessRunner;
}

namespace mainwin {

class TextBox;

// What the main window needs from outside: the platform, its transformer runner, the settings
// (the conversion options), the folder its optional files ("HAND-M.CUR", "x/o.cjs") are looked for
// in, and the home-page draw.
struct Form1Services
{
    common::UiServices& ui;
    engine::ProcessRunner& transformerRunner;
    common::SettingsStore& settings;
    QString applicationFolder;
    PercentRoll homePageRoll = randomPercentRoll();
};

// The start-up window: the input box, the result box, the ten push buttons around them and
// "Options…" below them.
class Form1 : public QWidget
{
    Q_OBJECT

public:
    explicit Form1(Form1Services services, QWidget* parent = nullptr);

    QPushButton* PushButton1 = nullptr;
    QPushButton* PushButton2 = nullptr;
    QPushButton* PushButton3 = nullptr;
    QPushButton* PushButton4 = nullptr;
    QPushButton* PushButton5 = nullptr;
    QPushButton* PushButton6 = nullptr;
    QPushButton* PushButton7 = nullptr;
    QPushButton* PushButton8 = nullptr;
    QPushButton* PushButton9 = nullptr;
    QPushButton* PushButton10 = nullptr;
    QPushButton* PushButton11 = nullptr;
    TextBox* Text1 = nullptr;
    TextBox* Text2 = nullptr;

signals:
    // "Remove Accents From Multiple Text Files": show the batch window (this one then hides).
    void batchWindowRequested();
    // The close box was used: the program ends (the windows' owner decides how).
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void setTabOrder();
    void connectSignals();
    void addShortcuts();
    void Form_Load();

    common::UiServices& m_ui;
    Form1Services m_services;
    SkinFramework m_skinFramework1;
    TextCommands m_commands;
};

} // namespace mainwin
