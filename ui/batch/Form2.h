#pragma once

#include "FileList.h"
#include "FolderCommands.h"

#include <QWidget>

class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace batch {

class FileListView;

// The batch window: collects text files and converts them all with "Start Removing".
class Form2 : public QWidget
{
    Q_OBJECT

public:
    explicit Form2(QWidget* parent = nullptr);

    FileList& fileList() { return m_fileList; }

    // The window counts as busy while it shows the busy cursor.
    bool isBusy() const { return m_busy; }

signals:
    // "< Back": the main window is shown again; this one hides itself.
    void backRequested();
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void buildFrames();
    void setTabOrder();
    void connectSignals();

    void PushButton3_Click();
    void PushButton4_Click();
    void PushButton6_Click();
    void PushButton7_Click();
    void ListView1_Remove();
    void ListView1_OLEDragDrop(const QStringList& paths);

    FileList m_fileList;
    FolderCommands m_folderCommands{*this};
    bool m_busy = false;

    QPushButton* PushButton1 = nullptr;
    QPushButton* PushButton2 = nullptr;
    QPushButton* PushButton3 = nullptr;
    QPushButton* PushButton4 = nullptr;
    QPushButton* PushButton6 = nullptr;
    QPushButton* PushButton7 = nullptr;
    QPushButton* PushButton9 = nullptr;
    FileListView* ListView1 = nullptr;
    QGroupBox* Frame5 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QLineEdit* Text1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
};

} // namespace batch
