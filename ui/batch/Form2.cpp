#include "Form2.h"

#include "FileListView.h"
#include "Twips.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QFont>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace batch {

namespace {

QFont boldArial(qreal points)
{
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

template <typename Control>
Control* makeControl(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* control = new Control(parent);
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(geometry);
    return control;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, QRect geometry)
{
    auto* button = makeControl<QPushButton>(parent, name, geometry);
    button->setText(caption);
    button->setFont(boldArial(11.25));
    button->setAutoDefault(false);
    return button;
}

// Designed white; start-up switches them to the button-face colour.
void paintWhite(QWidget* widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::white);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace

Form2::Form2(QWidget* parent)
    : QWidget(parent)
{
    buildControls();
    setTabOrder();
    connectSignals();
}

void Form2::buildControls()
{
    setObjectName(QStringLiteral("Form2"));
    setFixedSize(twips(8040), twips(7230));
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    setFont(boldArial(9));
    paintWhite(this);

    PushButton3 =
        makeButton(this, "PushButton3", QStringLiteral("< Back"), twipsRect(120, 120, 7800, 405));
    ListView1 = makeControl<FileListView>(this, "ListView1", twipsRect(120, 630, 7800, 2535));
    ListView1->setModel(&m_fileList);
    ListView1->setToolTip(
        QStringLiteral("Drag and drop files here. Double-click item to remove it. "
                       "Move | line to right and out of window to reveal full "
                       "names."));
    PushButton1 = makeButton(
        this, "PushButton1", QStringLiteral("Add File(s)"), twipsRect(120, 3250, 3840, 405));
    PushButton4 = makeButton(this,
                             "PushButton4",
                             QStringLiteral("Add All File(s) In Folder"),
                             twipsRect(4080, 3250, 3840, 405));
    PushButton6 = makeButton(
        this, "PushButton6", QStringLiteral("Clear List"), twipsRect(120, 3760, 3840, 405));
    PushButton7 = makeButton(this,
                             "PushButton7",
                             QStringLiteral("Load Sample/Example Files"),
                             twipsRect(4080, 3760, 3840, 405));
    buildFrames();
    PushButton2 = makeButton(
        this, "PushButton2", QStringLiteral("Start Removing"), twipsRect(120, 6180, 7800, 405));
    ProgressBar1 = makeControl<QProgressBar>(this, "ProgressBar1", twipsRect(120, 6700, 7800, 405));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setFormat(QStringLiteral("Progress Bar"));
}

void Form2::buildFrames()
{
    Frame5 = makeControl<QGroupBox>(this, "Frame5", twipsRect(120, 4230, 7800, 1815));
    Frame5->setTitle(QStringLiteral("Save Option"));
    paintWhite(Frame5);
    Option1 = makeControl<QRadioButton>(Frame5, "Option1", twipsRect(240, 300, 3615, 255));
    Option1->setText(QStringLiteral("Save results to this folder:"));
    paintWhite(Option1);
    Frame3 = makeControl<QGroupBox>(Frame5, "Frame3", twipsRect(480, 510, 6840, 810));
    paintWhite(Frame3);
    Text1 = makeControl<QLineEdit>(Frame3, "Text1", twipsRect(240, 300, 5670, 345));
    PushButton9 =
        makeButton(Frame3, "PushButton9", QStringLiteral("..."), twipsRect(6000, 300, 600, 345));
    Option2 = makeControl<QRadioButton>(Frame5, "Option2", twipsRect(240, 1410, 3615, 255));
    Option2->setText(QStringLiteral("Save results in folder of original file"));
    paintWhite(Option2);
}

void Form2::setTabOrder()
{
    const QWidget* order[] = {ListView1,
                              ProgressBar1,
                              PushButton1,
                              PushButton4,
                              PushButton2,
                              PushButton6,
                              PushButton7,
                              Option1,
                              Option2,
                              Text1,
                              PushButton9,
                              PushButton3};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        QWidget::setTabOrder(const_cast<QWidget*>(order[i]), const_cast<QWidget*>(order[i + 1]));
}

void Form2::connectSignals()
{
    connect(PushButton3, &QPushButton::clicked, this, [this] {
        PushButton3_Click();
    });
    connect(PushButton4, &QPushButton::clicked, this, [this] {
        PushButton4_Click();
    });
    connect(PushButton6, &QPushButton::clicked, this, [this] {
        PushButton6_Click();
    });
    connect(PushButton7, &QPushButton::clicked, this, [this] {
        PushButton7_Click();
    });
    connect(ListView1, &FileListView::removeRequested, this, [this] {
        ListView1_Remove();
    });
    connect(ListView1, &FileListView::filesDropped, this, [this](const QStringList& paths) {
        ListView1_OLEDragDrop(paths);
    });
}

void Form2::closeEvent(QCloseEvent* event)
{
    event->accept();
    emit closed();
}

void Form2::PushButton3_Click()
{
    emit backRequested();
    hide();
}

void Form2::PushButton4_Click()
{
    m_folderCommands.addAllFilesInFolder();
}

void Form2::PushButton6_Click()
{
    if (!isBusy())
        m_fileList.clear();
}

void Form2::PushButton7_Click()
{
    m_folderCommands.loadSampleFiles();
}

void Form2::ListView1_Remove()
{
    const QModelIndex selected = ListView1->currentIndex();
    if (!isBusy() && m_fileList.count() > 0 && selected.isValid())
        m_fileList.removeAt(selected.row());
}

void Form2::ListView1_OLEDragDrop(const QStringList& paths)
{
    for (const QString& path : paths) {
        const QFileInfo info(path);
        if (info.isDir())
            m_folderCommands.addDroppedFolder(path);
        else if (info.exists() || info.isSymLink())
            m_fileList.append(path);
    }
}

} // namespace batch
