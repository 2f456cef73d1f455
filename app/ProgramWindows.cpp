#include "app/ProgramWindows.h"

#include "ui/batch/Form2.h"

#include <QCoreApplication>

namespace app {

namespace {

void endProgram()
{
    QCoreApplication::exit(0);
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
    , m_form1({ui, mainRunner, applicationFolder})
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
            std::make_unique<batch::Form2>(m_ui, m_settings, m_batchRunner, m_applicationFolder);
        QObject::connect(m_form2.get(), &batch::Form2::backRequested, &m_form1, &QWidget::show);
        QObject::connect(m_form2.get(), &batch::Form2::closed, &endProgram);
    }
    m_form2->show();
}

} // namespace app
