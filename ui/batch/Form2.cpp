/*
 * Builds the batch window from twip-sized design rectangles, wires its buttons, list, options and
 * keys, then runs the start-up steps that restore the stored choices. The work is delegated:
 * FolderCommands and FileCommands fill m_fileList, OutputLocation keeps the save option and folder
 * in settings, and BatchRun converts the listed files using ProgressBar1 and PushButton2. The
 * window is busy while BatchRun or FolderCommands works, and the file commands, the hover pointer
 * and key moves all consult that state. Controls must exist before the helpers that hold
 * references to them are made.
 */
#include "ui/batch/Form2.h"

#include "common/ConversionOptionsButton.h"
#include "common/FileHelpers.h"
#include "common/HandlerRunner.h"
#include "common/KeyboardAccess.h"
#include "common/PathHelpers.h"
#include "common/SettingsKeys.h"
#include "common/UiServices.h"
#include "common/WindowDesign.h"
#include "resources/ProgramIcon.h"
#include "ui/batch/FileListView.h"
#include "ui/batch/ProgressBarControl.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>

namespace batchwin {

using common::makeButton;
using common::makeControl;
using common::Pointer;
using common::twips;
using common::twipsRect;

namespace {

// The design widths fit Arial; a wider fallback font must not clip the caption.
void widenToCaption(QWidget* control)
{
    // Only widens: a caption narrower than the design keeps the designed width, and the height
    // never changes.
    control->resize(qMax(control->width(), control->sizeHint().width()), control->height());
}

} // namespace

Form2::Form2(common::UiServices& ui,
             common::SettingsStore& settings,
             engine::ProcessRunner& runner,
             QString applicationFolder,
             QWidget* parent)
    : QWidget(parent)
    , m_ui(ui)
    , m_settings(settings)
    , m_applicationFolder(std::move(applicationFolder))
{
    // Controls come first, since OutputLocation and BatchRun keep references to them; BatchRun
    // also takes the OutputLocation, so it is made after it.
    buildControls();
    setTabOrder();
    m_fileCommands = std::make_unique<FileCommands>(
        m_ui, *this, m_fileList, m_folderCommands, [this] { return isBusy(); });
    m_outputLocation = std::make_unique<OutputLocation>(
        m_ui, m_settings, OutputLocation::Controls{*this, *Option1, *Option2, *Frame3, *Text1});
    m_batchRun = std::make_unique<BatchRun>(
        m_ui,
        runner,
        BatchRun::Parts{
            *this, m_fileList, *m_outputLocation, *ProgressBar1, m_settings, *PushButton2});
    connectSignals();
    addShortcuts();
    watchPointerMoves();
    // Runs after the connections, so when the stored folder is not empty, setting Text1 at
    // start-up also passes through Text1_Change and writes the same folder back to its setting.
    Form_Load();
}

Form2::~Form2() = default;

void Form2::buildControls()
{
    setObjectName(QStringLiteral("Form2"));
    // One row below the design's last holds "Options…", so no designed control moves.
    common::designFixedWindow(*this, QSize(twips(8040), twips(7755)));

    PushButton3 =
        makeButton(this, "PushButton3", QStringLiteral("< &Back"), twipsRect(120, 120, 7800, 405));
    // The view shows m_fileList directly, so changes the commands make to the list appear without
    // copying.
    ListView1 = makeControl<FileListView>(this, "ListView1", twipsRect(120, 630, 7800, 2535));
    ListView1->setAccessibleName(QStringLiteral("Text files to convert"));
    ListView1->setModel(&m_fileList);
    // The last column is not stretched; start-up sets its width to 7000 twips, less than the 7800
    // of the list.
    ListView1->header()->setStretchLastSection(false);
    ListView1->setToolTip(
        QStringLiteral("Drag and drop files here. Double-click item to remove it. "
                       "Move | line to right and out of window to reveal full "
                       "names."));
    // Screen readers get the tooltip plus the Delete and Alt+arrow keys, which reach
    // ListView1_Remove and ListView1_Move.
    ListView1->setAccessibleDescription(ListView1->toolTip() +
                                        QStringLiteral(" Delete removes the selected file; "
                                                       "Alt+Up and Alt+Down move it."));
    PushButton1 = makeButton(
        this, "PushButton1", QStringLiteral("&Add File(s)"), twipsRect(120, 3250, 3840, 405));
    PushButton4 = makeButton(this,
                             "PushButton4",
                             QStringLiteral("Add All File(s) In &Folder"),
                             twipsRect(4080, 3250, 3840, 405));
    PushButton6 = makeButton(
        this, "PushButton6", QStringLiteral("&Clear List"), twipsRect(120, 3760, 3840, 405));
    PushButton7 = makeButton(this,
                             "PushButton7",
                             QStringLiteral("Load Sample/&Example Files"),
                             twipsRect(4080, 3760, 3840, 405));
    buildFrames();
    PushButton2 = makeButton(
        this, "PushButton2", QStringLiteral("Start &Removing"), twipsRect(120, 6180, 7800, 405));
    ProgressBar1 =
        makeControl<ProgressBarControl>(this, "ProgressBar1", twipsRect(120, 6700, 7800, 405));
    ProgressBar1->setAccessibleName(QStringLiteral("Progress"));
    ProgressBar1->setText(QStringLiteral("Progress Bar"));
    // Sits in the extra row below the design, at 7230 twips.
    PushButton11 = common::addConversionOptionsButton(
        *this, m_ui, m_settings, twipsRect(120, 7230, 3840, 405));
    common::fitToScreen(*this);
}

void Form2::buildFrames()
{
    // Frame3 sits inside Frame5 and holds Text1 and "...", so disabling Frame3 disables both;
    // child rectangles are relative to their frame.
    Frame5 = makeControl<QGroupBox>(this, "Frame5", twipsRect(120, 4230, 7800, 1815));
    Frame5->setTitle(QStringLiteral("Save Option"));
    common::paintWhite(*Frame5);
    common::installOptionButtonAccessibility();
    Option1 = makeControl<QRadioButton>(Frame5, "Option1", twipsRect(240, 300, 3615, 255));
    Option1->setText(QStringLiteral("Save results &to this folder:"));
    widenToCaption(Option1);
    common::paintWhite(*Option1);
    Frame3 = makeControl<QGroupBox>(Frame5, "Frame3", twipsRect(480, 510, 6840, 810));
    // Option1's caption reaches into this frame, its Alt+T underline too: it stays on top.
    Option1->raise();
    common::paintWhite(*Frame3);
    Frame3->setAccessibleName(QStringLiteral("Folder for results"));
    Text1 = makeControl<QLineEdit>(Frame3, "Text1", twipsRect(240, 300, 5670, 345));
    Text1->setAccessibleName(QStringLiteral("Output folder"));
    PushButton9 =
        makeButton(Frame3, "PushButton9", QStringLiteral("..."), twipsRect(6000, 300, 600, 345));
    PushButton9->setAccessibleName(QStringLiteral("Choose output folder"));
    Option2 = makeControl<QRadioButton>(Frame5, "Option2", twipsRect(240, 1410, 3615, 255));
    Option2->setText(QStringLiteral("Save results in folder of &original file"));
    widenToCaption(Option2);
    common::paintWhite(*Option2);
}

void Form2::setTabOrder()
{
    // Tab order is not the layout order: the progress bar follows the list, and "Start Removing"
    // follows "Add All File(s) In Folder".
    QWidget* const order[] = {ListView1,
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
                              PushButton3,
                              PushButton11};
    // Chains each control to the next; the i + 1 bound stops before the last, which has no
    // successor.
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
    ListView1->setFocus();
}

// The conventional keys of a list window; each presses its button, so it runs what a click runs.
// The "..." button has no letter to mark, so its Alt+letter is a shortcut of its own.
void Form2::addShortcuts()
{
    // The platform's Open key presses "Add File(s)".
    common::addButtonShortcuts(*this, *PushButton1, {QKeySequence::Open});
    // Ctrl with either Return or the keypad Enter presses "Start Removing".
    common::addButtonShortcuts(
        *this,
        *PushButton2,
        {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    const QKeySequence altLeft(Qt::ALT | Qt::Key_Left);
    common::addButtonShortcuts(*this, *PushButton3, {altLeft});
    // Escape stops a busy run, and otherwise goes back as "< Back" does.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // The tooltip names both keys in the platform's own notation, for example "< Back (Esc or
    // Alt+Left)".
    PushButton3->setToolTip(QStringLiteral("< Back (%1 or %2)")
                                .arg(escape->key().toString(QKeySequence::NativeText),
                                     altLeft.toString(QKeySequence::NativeText)));
    // Escape during a run only stops the run; it does not also go back.
    connect(escape, &QShortcut::activated, this, [this] {
        if (m_batchRun->isBusy())
            m_batchRun->stop();
        else
            PushButton3->click();
    });
    // Alt+D for "..." is set on the button itself, and its tooltip shows the key the same way.
    PushButton9->setShortcut(QKeySequence(Qt::ALT | Qt::Key_D));
    PushButton9->setToolTip(QStringLiteral("Choose output folder (%1)")
                                .arg(PushButton9->shortcut().toString(QKeySequence::NativeText)));
}

void Form2::connectSignals()
{
    connect(PushButton1, &QPushButton::clicked, this, &Form2::PushButton1_Click);
    connect(PushButton2, &QPushButton::clicked, this, &Form2::PushButton2_Click);
    connect(PushButton3, &QPushButton::clicked, this, &Form2::PushButton3_Click);
    connect(PushButton4, &QPushButton::clicked, this, &Form2::PushButton4_Click);
    connect(PushButton6, &QPushButton::clicked, this, &Form2::PushButton6_Click);
    connect(PushButton7, &QPushButton::clicked, this, &Form2::PushButton7_Click);
    connect(PushButton9, &QPushButton::clicked, this, &Form2::PushButton9_Click);
    connect(Option1, &QRadioButton::clicked, this, &Form2::Option1_Click);
    connect(Option2, &QRadioButton::clicked, this, &Form2::Option2_Click);
    connect(Text1, &QLineEdit::textChanged, this, &Form2::Text1_Change);
    // Removal and moves from the view come here; moves are ignored while busy, and FileCommands
    // receives isBusy for its own checks.
    connect(ListView1, &FileListView::removeRequested, this, &Form2::ListView1_Remove);
    connect(ListView1, &FileListView::moveRequested, this, &Form2::ListView1_Move);
    connect(ListView1, &FileListView::filesDropped, this, &Form2::ListView1_OLEDragDrop);
    // Unreadable names in a drop are reported by the folder commands, in the same kind of message
    // as skipped folder entries.
    connect(ListView1,
            &FileListView::unreadableNamesDropped,
            this,
            [this](const QStringList& names) { m_folderCommands.reportUnreadableNames(names); });
    connect(ListView1, &FileListView::entryClicked, this, &Form2::ListView1_ItemClick);
    connect(ListView1, &FileListView::released, this, &Form2::ListView1_MouseUp);
}

// Mouse moves over these set the pointer (common::HoverPointer).
void Form2::watchPointerMoves()
{
    // The hover pointer receives isBusy as well.
    auto* hover = new common::HoverPointer(*this, m_ui, [this] { return isBusy(); });
    // The list's viewport, not the view, receives the mouse moves over its rows.
    QWidget* const surfaces[] = {this,
                                 Frame3,
                                 Frame5,
                                 ListView1->viewport(),
                                 PushButton1,
                                 PushButton2,
                                 PushButton3,
                                 PushButton4,
                                 PushButton6,
                                 PushButton7,
                                 PushButton9,
                                 PushButton11};
    for (QWidget* surface : surfaces)
        hover->watch(surface);
}

void Form2::Form_Load()
{
    namespace keys = common::settings;
    // Stored booleans are text; common::textToBoolean reads them back.
    const auto storedBoolean = [this](const common::SettingKey& key) {
        return common::textToBoolean(readSetting(m_settings, key));
    };
    // The hand pointer is optional: step 104 runs only if step 102 finds this file.
    const QString handCursor = m_applicationFolder + QStringLiteral("/HAND-M.CUR");
    // Each step runs under its number at the Form_Load location. Option1 is set before Option2, so
    // if both are stored true Option2 ends selected, since selecting one clears the other.
    common::runHandler(
        m_ui,
        common::handlerLocation("Form2", "Form_Load"),
        {
            {100, [&] { common::useButtonFaceColours(*this); }},
            common::ifThen(102,
                           [&] { return common::FileExists(handCursor); },
                           {{104, [&] { m_ui.loadCustomPointer(this, handCursor); }}}),
            {106,
             [&] {
                 setWindowTitle(common::productName());
                 setWindowIcon(resources::programIcon());
             }},
            {108, [&] { m_fileList.setColumnTitle(QStringLiteral("Text File(s)")); }},
            {110, [&] { ListView1->setColumnWidth(0, twips(7000)); }},
            {112, [&] { Text1->setText(readSetting(m_settings, keys::Text1)); }},
            {114, [&] { m_outputLocation->setOption1(storedBoolean(keys::Option1)); }},
            {116, [&] { m_outputLocation->setOption2(storedBoolean(keys::Option2)); }},
            // Frame3 follows Option1: the If at 118 and its branches at 120 and 122 as one step.
            {118, [&] { m_outputLocation->enableFolderExactlyWithOption1(); }},
        });
}

void Form2::closeEvent(QCloseEvent* event)
{
    // The close is always accepted; the batch run is stopped with stopSilently before closed() is
    // emitted.
    event->accept();
    m_batchRun->stopSilently();
    emit closed();
}

void Form2::PushButton2_Click()
{
    // The same button starts and stops: a busy run is stopped, an idle one is started.
    if (m_batchRun->isBusy())
        m_batchRun->stop();
    else
        m_batchRun->start();
}

void Form2::PushButton3_Click()
{
    // backRequested is emitted before the window hides, as two numbered steps; the list and
    // options stay as they are.
    common::runHandler(m_ui,
                       common::handlerLocation("Form2", "PushButton3_Click"),
                       {
                           {100, [&] { emit backRequested(); }},
                           {102, [&] { hide(); }},
                       });
}

void Form2::ListView1_Remove()
{
    const QModelIndex selected = ListView1->currentIndex();
    // With no current row the command receives -1.
    m_fileCommands->removeEntry(selected.isValid() ? selected.row() : -1);
}

bool Form2::isBusy() const
{
    return m_batchRun->isBusy() || m_folderCommands.isBusy();
}

// As removal, moving by keys waits while a command works.
void Form2::ListView1_Move(int step)
{
    // A move made while busy is dropped, not queued.
    if (!isBusy())
        ListView1->moveSelectedEntry(step);
}

// "drag.ico" is optional: without it the list keeps the standard arrow while dragging.
void Form2::ListView1_ItemClick()
{
    try {
        // Any std::exception from loading drag.ico is ignored, and the custom pointer is selected
        // either way.
        m_ui.loadCustomPointer(ListView1, m_applicationFolder + QStringLiteral("/drag.ico"));
    } catch (const std::exception&) {
    }
    m_ui.setPointer(ListView1, Pointer::Custom);
}

void Form2::ListView1_MouseUp()
{
    // Releasing the mouse over the list restores the default pointer, ending the one set on click.
    m_ui.setPointer(ListView1, Pointer::Default);
}

} // namespace batchwin
