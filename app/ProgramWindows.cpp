/*
 * Owns the main window and creates the batch window on its first showing, then reuses it. Both
 * windows' close signals end the event loop, and the main window's request for batch work shows
 * the batch window. Switching windows puts the incoming one at the outgoing one's frame corner.
 * startWithFiles opens the batch window with the command-line paths added as a drop, and names any
 * refused ones in one warning.
 */
#include "app/ProgramWindows.h"

#include "batch/CommandLinePaths.h"
#include "common/UiServices.h"
#include "ui/batch/FirstFewLines.h"
#include "ui/batch/Form2.h"

#include <QCoreApplication>

namespace app {

namespace {

void endProgram()
{
    QCoreApplication::exit(0);
}

// One window stands in for the other where the user left it: the frames' corners meet, so neither
// the title bar nor the border moves (the windows differ in height).
void takePlaceOf(QWidget& next, const QWidget& previous)
{
    next.move(previous.frameGeometry().topLeft());
}

} // namespace

ProgramWindows::ProgramWindows(common::UiServices& ui,
                               common::SettingsStore& settings,
                               engine::ProcessRunner& mainRunner,
                               engine::ProcessRunner& batchRunner,
                               const QString& applicationFolder)
    : m_ui(ui)
    , m_settings(settings)
    , m_batchRunner(batchRunner)
    , m_applicationFolder(applicationFolder)
    , m_form1({ui, mainRunner, settings, applicationFolder})
{
    QObject::connect(
        &m_form1, &mainwin::Form1::batchWindowRequested, [this] { showBatchWindow(); });
    QObject::connect(&m_form1, &mainwin::Form1::closed, &endProgram);
}

ProgramWindows::~ProgramWindows() = default;

void ProgramWindows::showBatchWindow()
{
    if (!m_form2) {
        m_form2 =
            std::make_unique<batchwin::Form2>(m_ui, m_settings, m_batchRunner, m_applicationFolder);
        // The main window is the context object, so this connection is dropped if the main window
        // is destroyed first.
        QObject::connect(m_form2.get(), &batchwin::Form2::backRequested, &m_form1, [this] {
            takePlaceOf(m_form1, *m_form2);
            m_form1.show();
        });
        QObject::connect(m_form2.get(), &batchwin::Form2::closed, &endProgram);
    }
    // At a start with files the main window was never shown, so the batch window keeps its own
    // position.
    if (m_form1.isVisible())
        takePlaceOf(*m_form2, m_form1);
    m_form2->show();
}

void ProgramWindows::startWithFiles(const batch::CommandLinePaths& paths)
{
    showBatchWindow();
    m_form2->addAsDropped(paths.admitted);
    if (paths.refused.isEmpty())
        return;
    // Example: 3 admitted and 2 refused give "2 of 5 paths could not be added:", followed by the
    // first few refused lines.
    const int given = static_cast<int>(paths.admitted.size() + paths.refused.size());
    m_ui.messageBox(
        QStringLiteral("%1 of %2 paths could not be added:").arg(paths.refused.size()).arg(given) +
            batchwin::firstFewLines(paths.refused),
        common::MessageButtons::Ok,
        common::MessageIcon::Warning);
}

} // namespace app
