/*
 * Builds and wires the main window. The constructor creates the controls at twip positions, then
 * sets the tab order, connects each push button's click to a TextCommands member, adds keyboard
 * shortcuts and runs the start-up steps of Form_Load, in that order. The window owns its
 * TextCommands, which reads and writes Text1 and Text2 through the window when a command runs. It
 * also owns the skin that Form_Load may apply. Closing the window only emits closed().
 */
#include "ui/main/Form1.h"

#include "common/ConversionOptionsButton.h"
#include "common/FileHelpers.h"
#include "common/HandlerRunner.h"
#include "common/KeyboardAccess.h"
#include "common/PathHelpers.h"
#include "common/UiServices.h"
#include "common/WindowDesign.h"
#include "resources/ProgramIcon.h"
#include "ui/main/TextBox.h"

#include <QCloseEvent>
#include <QPushButton>

namespace mainwin {

using common::makeButton;
using common::makeControl;
using common::twips;
using common::twipsRect;

// m_ui is declared before m_services, so it binds services.ui before services is moved into the
// member.
Form1::Form1(Form1Services services, QWidget* parent)
    : QWidget(parent)
    , m_ui(services.ui)
    , m_services(std::move(services))
    , m_commands(*this, m_ui, m_services.transformerRunner, m_services.settings)
{
    // The later steps read the control pointers, which stay null until buildControls has run.
    buildControls();
    setTabOrder();
    connectSignals();
    addShortcuts();
    Form_Load();
}

void Form1::buildControls()
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Form1"));
    // One row below the design's last holds "Options…", so no designed control moves.
    common::designFixedWindow(*this, QSize(twips(8040), twips(8355)));

    // Layout in twips: the left column starts at 120 and is 3840 wide, and the right one starts at
    // 4080 (120 + 3840 + 120). Full-width rows are 7800 wide, and rows step by 510, as 2950, 3460,
    // 3970.
    PushButton10 = makeButton(this,
                              "PushButton10",
                              QStringLiteral("Remove Accents From &Multiple Text Files"),
                              twipsRect(120, 120, 7800, 405));
    Text1 = makeControl<TextBox>(this, "Text1", twipsRect(120, 630, 7800, 2220));
    Text1->setAccessibleName(QStringLiteral("Text to convert"));
    PushButton4 = makeButton(this,
                             "PushButton4",
                             QStringLiteral("&Load Text From Text File"),
                             twipsRect(120, 2950, 3840, 405));
    PushButton9 =
        makeButton(this, "PushButton9", QStringLiteral("&Help"), twipsRect(4080, 2950, 3840, 405));
    PushButton1 = makeButton(
        this, "PushButton1", QStringLiteral("Clear &Text"), twipsRect(120, 3460, 3840, 405));
    PushButton8 = makeButton(this,
                             "PushButton8",
                             QStringLiteral("Load Sample/&Example Data"),
                             twipsRect(4080, 3460, 3840, 405));
    PushButton2 = makeButton(
        this, "PushButton2", QStringLiteral("Start &Conversion"), twipsRect(120, 3970, 7800, 405));
    Text2 = makeControl<TextBox>(this, "Text2", twipsRect(120, 4500, 7800, 2220));
    Text2->setAccessibleName(QStringLiteral("Converted text"));
    PushButton6 = makeButton(this,
                             "PushButton6",
                             QStringLiteral("&Save Results As Text File"),
                             twipsRect(120, 6820, 3840, 405));
    PushButton3 = makeButton(
        this, "PushButton3", QStringLiteral("&Print Results"), twipsRect(4080, 6820, 3840, 405));
    PushButton7 = makeButton(this,
                             "PushButton7",
                             QStringLiteral("Copy Results To Clip&board"),
                             twipsRect(120, 7330, 3840, 405));
    PushButton5 = makeButton(
        this, "PushButton5", QStringLiteral("Clear &Results"), twipsRect(4080, 7330, 3840, 405));
    // The Options row at 7845 ends at 8250, and 105 more give the window height of 8355; the width
    // 8040 is 120 + 7800 + 120.
    PushButton11 = common::addConversionOptionsButton(
        *this, m_ui, m_services.settings, twipsRect(120, 7845, 3840, 405));
    common::fitToScreen(*this);
}

void Form1::setTabOrder()
{
    // Tab moves through this list rather than down the layout: from Text2 it goes to Save, Print,
    // Clear Results and Copy before it reaches the load buttons.
    QWidget* const order[] = {Text1,
                              Text2,
                              PushButton6,
                              PushButton3,
                              PushButton5,
                              PushButton7,
                              PushButton4,
                              PushButton1,
                              PushButton2,
                              PushButton9,
                              PushButton8,
                              PushButton10,
                              PushButton11};
    // Each pass links an entry to the one before it, so the 13 entries make 12 links, ending at
    // PushButton11.
    for (std::size_t i = 1; i < std::size(order); ++i) {
        QWidget::setTabOrder(order[i - 1], order[i]);
    }
    Text1->setFocus();
}

void Form1::connectSignals()
{
    // Each button is paired with the TextCommands member it runs; PushButton11 is not listed,
    // since addConversionOptionsButton made it.
    const std::pair<QPushButton*, void (TextCommands::*)()> clicks[] = {
        {PushButton1, &TextCommands::clearText},
        {PushButton2, &TextCommands::startConversion},
        {PushButton3, &TextCommands::printResults},
        {PushButton4, &TextCommands::loadTextFromFile},
        {PushButton5, &TextCommands::clearResults},
        {PushButton6, &TextCommands::saveResults},
        {PushButton7, &TextCommands::copyResults},
        {PushButton8, &TextCommands::loadSample},
        {PushButton9, &TextCommands::showHelp},
        {PushButton10, &TextCommands::openBatchWindow},
    };
    for (const auto& [button, command] : clicks) {
        // The init-capture copies the member pointer into the lambda, because a structured binding
        // cannot be captured by name before C++20.
        connect(button, &QPushButton::clicked, this, [this, command = command] {
            (m_commands.*command)();
        });
    }

    // The hover pointer is given the commands' busy test. It watches the window itself, the
    // viewports of both text boxes (where their mouse events arrive), every button in the table
    // and PushButton11.
    auto* hover = new common::HoverPointer(*this, m_ui, [this] { return m_commands.isBusy(); });
    for (QWidget* surface :
         std::initializer_list<QWidget*>{this, Text1->viewport(), Text2->viewport()}) {
        hover->watch(surface);
    }
    for (const auto& click : clicks) {
        hover->watch(click.first);
    }
    hover->watch(PushButton11);
}

// Keyboard users reach the main commands without the mouse (besides each button's Alt+letter).
void Form1::addShortcuts()
{
    common::addButtonShortcuts(*this, *PushButton4, {QKeySequence::Open});
    common::addButtonShortcuts(*this, *PushButton6, {QKeySequence::Save});
    common::addButtonShortcuts(*this, *PushButton3, {QKeySequence::Print});
    // Ctrl+Shift+C copies the results, which leaves Ctrl+C to the text boxes' own copy of a
    // selection.
    common::addButtonShortcuts(
        *this, *PushButton7, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)});
    // Ctrl+Return covers the main Enter key and Ctrl+Enter the keypad one, so either key starts
    // the conversion.
    common::addButtonShortcuts(
        *this,
        *PushButton2,
        {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
}

void Form1::Form_Load()
{
    const QString handCursor = m_services.applicationFolder + QStringLiteral("/HAND-M.CUR");
    // The steps run in order under the location Form1.Form_Load, each labelled with its number;
    // step 106 runs step 108 only when the cursor file exists.
    common::runHandler(
        m_ui,
        common::handlerLocation(QStringLiteral("Form1"), QStringLiteral("Form_Load")),
        {
            {102, [&] { ApplyMainSkin(*this, m_skinFramework1, m_services.applicationFolder); }},
            common::ifThen(106,
                           [&] { return common::FileExists(handCursor); },
                           {
                               {108, [&] { m_ui.loadCustomPointer(this, handCursor); }},
                           }),
            {110, [&] { MaybeOpenHomePage(m_ui, m_services.homePageRoll); }},
            // One line of three statements: each reports as 128, and a failure skips to the next.
            {128, [&] { setWindowTitle(common::productName()); }},
            {128, [&] { setWindowIcon(resources::programIcon()); }},
            {128, [&] { common::SetApplicationTitle(); }},
        });
}

void Form1::closeEvent(QCloseEvent* event)
{
    // The close is accepted before the signal is emitted, so the window closes whatever the owner
    // then decides about the program.
    event->accept();
    emit closed();
}

} // namespace mainwin
