#pragma once

#include "ui/batch/BatchRun.h"
#include "ui/batch/FileCommands.h"
#include "ui/batch/FileList.h"
#include "ui/batch/FolderCommands.h"
#include "ui/batch/OutputLocation.h"

#include <QWidget>

#include <memory>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace common {
class SettingsStore;
class UiServices;
} // namespace common

namespace engine {
class ProcessRunner;
} // namespace engine

namespace batchwin {

class FileListView;
class ProgressBarControl;

// The batch window: collects text files and converts them all with "Start Removing".
// Its start-up steps run once, when it is created; hiding it keeps the list and the options.
class Form2 : public QWidget
{
    Q_OBJECT

public:
    // `applicationFolder` holds the optional "HAND-M.CUR" and "drag.ico"; `runner` starts the
    // transformer for "Start Removing".
    Form2(common::UiServices& ui,
          common::SettingsStore& settings,
          engine::ProcessRunner& runner,
          QString applicationFolder,
          QWidget* parent = nullptr);
    ~Form2() override;

    FileList& fileList() { return m_fileList; }

    BatchRun& batchRun() { return *m_batchRun; }

    // True while "Start Removing" or "Add All File(s) In Folder" works.
    bool isBusy() const;

    // Adds paths as a drop onto the list adds them: folders with their whole tree, files as
    // they are.
    void addAsDropped(const QStringList& paths) { ListView1_OLEDragDrop(paths); }

signals:
    // "< Back": the main window is shown again; this one hides itself.
    void backRequested();
    // Closing this window ends the program.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void buildFrames();
    void setTabOrder();
    void connectSignals();
    void addShortcuts();
    void watchPointerMoves();

    void Form_Load();

    void PushButton1_Click() { m_fileCommands->addFiles(); }

    // "Start Removing", or "Stop" while the run is busy.
    void PushButton2_Click();

    void PushButton3_Click();

    void PushButton4_Click() { m_folderCommands.addAllFilesInFolder(); }

    void PushButton6_Click() { m_fileCommands->clearList(); }

    void PushButton7_Click() { m_folderCommands.loadSampleFiles(); }

    void PushButton9_Click() { m_outputLocation->pickFolder(); }

    void Option1_Click() { m_outputLocation->optionClicked(QStringLiteral("Option1_Click")); }

    void Option2_Click() { m_outputLocation->optionClicked(QStringLiteral("Option2_Click")); }

    void Text1_Change() { m_outputLocation->folderTextChanged(); }

    void ListView1_Remove();
    void ListView1_Move(int step);

    void ListView1_OLEDragDrop(const QStringList& paths) { m_fileCommands->addDropped(paths); }

    void ListView1_ItemClick();
    void ListView1_MouseUp();

    common::UiServices& m_ui;
    common::SettingsStore& m_settings;
    QString m_applicationFolder;
    FileList m_fileList;
    FolderCommands m_folderCommands{{m_ui, m_settings, *this, m_fileList, m_applicationFolder}};
    std::unique_ptr<FileCommands> m_fileCommands;
    std::unique_ptr<OutputLocation> m_outputLocation;
    std::unique_ptr<BatchRun> m_batchRun;

    QPushButton* PushButton1 = nullptr;
    QPushButton* PushButton2 = nullptr;
    QPushButton* PushButton3 = nullptr;
    QPushButton* PushButton4 = nullptr;
    QPushButton* PushButton6 = nullptr;
    QPushButton* PushButton7 = nullptr;
    QPushButton* PushButton9 = nullptr;
    QPushButton* PushButton11 = nullptr;
    FileListView* ListView1 = nullptr;
    QGroupBox* Frame5 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QLineEdit* Text1 = nullptr;
    ProgressBarControl* ProgressBar1 = nullptr;
};

} // namespace batchwin
