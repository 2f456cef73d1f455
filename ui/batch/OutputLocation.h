#pragma once

#include <QString>

class QGroupBox;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace common {
class SettingsStore;
class UiServices;
} // namespace common

namespace batchwin {

// Where converted files go: into the folder in Text1 (Option1) or beside each original (Option2).
// Every change is stored at once, so the next start shows the same choice.
class OutputLocation
{
public:
    struct Controls
    {
        QWidget& window;
        QRadioButton& option1;
        QRadioButton& option2;
        QGroupBox& frame3;
        QLineEdit& text1;
    };

    OutputLocation(common::UiServices& ui, common::SettingsStore& settings, Controls controls);

    // Option1_Click and Option2_Click run the same steps.
    void optionClicked(const QString& handlerName);
    // Text1_Change.
    void folderTextChanged();
    // PushButton9_Click: "...".
    void pickFolder();

    // As start-up sets them: selecting one option clears the other; deselecting leaves the other
    // as it is, so edited settings can leave neither selected.
    void setOption1(bool selected);
    void setOption2(bool selected);
    void enableFolderExactlyWithOption1();

    bool toChosenFolder() const;
    bool toOriginalFolder() const;
    QString folderText() const;

private:
    common::UiServices& m_ui;
    common::SettingsStore& m_settings;
    Controls m_controls;
};

} // namespace batchwin
