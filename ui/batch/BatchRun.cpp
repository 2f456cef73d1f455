#include "ui/batch/BatchRun.h"

#include "batch/InPlaceReplacement.h"
#include "batch/PathNames.h"
#include "batch/SameFile.h"
#include "common/AppError.h"
#include "common/EventPump.h"
#include "common/FileHelpers.h"
#include "common/HandlerRunner.h"
#include "common/PathHelpers.h"
#include "common/UiServices.h"
#include "engine/EmbeddedTransformer.h"
#include "engine/ProgressBar.h"
#include "engine/RunAndWait.h"
#include "engine/RunFailure.h"
#include "engine/TempFolder.h"
#include "engine/TransformerDeployment.h"
#include "ui/batch/FileList.h"
#include "ui/batch/OutputLocation.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QWidget>

#include <cmath>

namespace batch {

using common::Pointer;

namespace {

constexpr int HiddenWindow = 0;
constexpr int FailuresNamed = 5;

// i / n × 100 as a whole number, halves to even as the bar's value is read back.
int progressValue(int position, int fileCount)
{
    return static_cast<int>(std::nearbyint(100.0 * position / fileCount));
}

} // namespace

BatchRun::BatchRun(common::UiServices& ui, engine::ProcessRunner& runner, Parts parts)
    : m_ui(ui)
    , m_runner(runner)
    , m_parts(parts)
{}

void BatchRun::start()
{
    // Events run while the transformer works, so a second press can land here; it is ignored.
    if (m_running)
        return;
    m_running = true;
    const auto endOfRun = qScopeGuard([this] { m_running = false; });
    m_failures.clear();
    QByteArray transformer;
    int fileCount = 0;
    const common::HandlerRunner run(m_ui, common::handlerLocation("Form2", "PushButton2_Click"));
    const auto setPointer = [this](Pointer pointer) { m_ui.setPointer(&m_parts.window, pointer); };
    const auto folderOrBeside = [this] {
        return common::IsFolder(m_parts.output.folderText()) || m_parts.output.toOriginalFolder();
    };
    run({common::ifThen(
        100,
        [&] { return m_parts.list.count() >= 1; },
        {common::ifThen(
            102,
            folderOrBeside,
            {
                {104,
                 [&] {
                     common::HandlePendingEvents();
                     setPointer(Pointer::Busy);
                 }},
                {106, [&] { transformer = engine::EmbeddedTransformer(); }},
                {108, [&] { engine::DeployTransformer(transformer); }},
                {110, [&] { m_program = engine::DeployedTransformerPath(); }},
                {112,
                 [&] {
                     fileCount = m_parts.list.count();
                     for (int position = 1; position <= fileCount; ++position)
                         convertEntry(run, position, fileCount);
                 }},
                {140, [&] { engine::RemoveDeployedTransformer(); }},
                {142, [&] { setPointer(Pointer::Default); }},
                {144, [&] { m_parts.progressBar.setValue(0); }},
                {146, [&] { m_parts.progressBar.setText(QStringLiteral("Progress Bar")); }},
                {148, [&] { showOutcome(fileCount); }},
            },
            {{150,
              [&] {
                  m_ui.messageBox(
                      QStringLiteral("Folder does not exist. Please select another folder."));
              }}})},
        {{152, [&] { m_ui.messageBox(QStringLiteral("No files added.")); }}})});
}

// One file's steps; a failing step is reported and the next one runs, so the run goes on.
void BatchRun::convertEntry(const common::HandlerRunner& run, int position, int fileCount)
{
    // Removal refuses while the run shows the busy cursor, but an entry may still be gone.
    if (position > m_parts.list.count())
        return;
    const QChar separator = common::NativeSeparator();
    const OutputLocation& output = m_parts.output;
    QString input;
    QString name;
    QString result;
    run({
        {114,
         [&] {
             input = m_parts.list.at(position - 1);
             name = common::FileNameOf(input);
         }},
        {116, [&] { m_parts.progressBar.setValue(progressValue(position, fileCount)); }},
        {118, [&] { m_parts.progressBar.setText(QStringLiteral("Processing: ") + name); }},
        {120, [&] { common::HandlePendingEvents(); }},
        {122, [&] { m_ui.setPointer(&m_parts.window, Pointer::Busy); }},
        common::ifThen(124,
                       [&] { return output.toChosenFolder(); },
                       {{126, [&] { result = output.folderText() + separator + name; }}},
                       {common::ifThen(
                           128,
                           [&] { return output.toOriginalFolder(); },
                           {{130, [&] { result = common::FolderOf(input) + separator + name; }}})}),
        {132, [&] { result = common::CollapseBackslashes(result); }},
        // With neither option selected there is no result path, and the file is skipped.
        {136,
         [&] {
             if (!result.isEmpty())
                 convert(input, result, fileCount);
         }},
    });
}

// A result path that names the input itself (however spelt) is converted in place.
void BatchRun::convert(const QString& input, const QString& result, int fileCount)
{
    if (!isConvertible(input))
        return;
    if (IsSameFile(input, result)) {
        convertInPlace(input, fileCount);
        return;
    }
    const qint32 status = runTransformer(input, result, fileCount);
    if (status != 0)
        noteRunFailure(input, result, status);
    else if (!common::FileExists(result))
        noteFailure(input, QStringLiteral("no result was written to ") + ShownPath(result));
}

// The converted text replaces the original only after the transformer has succeeded.
void BatchRun::convertInPlace(const QString& input, int fileCount)
{
    const QString original = QFileInfo(input).canonicalFilePath();
    QString converted;
    try {
        converted = CreateTempFileBeside(original);
        const qint32 status = runTransformer(input, converted, fileCount);
        if (status != 0) {
            noteRunFailure(input, converted, status);
            common::RemoveFile(converted);
            return;
        }
        ReplaceWithConverted(converted, original);
    } catch (const common::AppError& error) {
        noteFailure(input, error.description());
        if (!converted.isEmpty())
            common::RemoveFile(converted);
    }
}

qint32 BatchRun::runTransformer(const QString& input, const QString& output, int fileCount)
{
    engine::ProgressBar& bar = m_parts.progressBar;
    return engine::RunAndWaitWithProgress(m_runner,
                                          m_program,
                                          {input, output},
                                          HiddenWindow,
                                          &bar,
                                          bar.text(),
                                          bar.value(),
                                          fileCount);
}

// A FIFO, socket, device or folder would keep the transformer waiting or fail it: not converted.
bool BatchRun::isConvertible(const QString& input)
{
    if (!IsSpecialFile(input))
        return true;
    noteFailure(input, NotRegularFileReason());
    return false;
}

void BatchRun::noteRunFailure(const QString& input, const QString& output, qint32 status)
{
    noteFailure(input, engine::describeRunFailure(status, m_runner, input, output));
}

// Each file not converted, as "<path>: <reason>", the path shown as the list shows it.
void BatchRun::noteFailure(const QString& input, const QString& reason)
{
    m_failures.append(ShownPath(input) + QStringLiteral(": ") + reason);
}

// "Done." when every file was converted; otherwise how many failed, naming the first few.
void BatchRun::showOutcome(int fileCount)
{
    if (m_failures.isEmpty()) {
        m_ui.messageBox(QStringLiteral("Done."));
        return;
    }
    QString text = QStringLiteral("%1 of %2 files could not be converted:")
                       .arg(m_failures.size())
                       .arg(fileCount);
    for (const QString& failure :
         m_failures.first(std::min<qsizetype>(FailuresNamed, m_failures.size())))
        text += QStringLiteral("\r\n") + failure;
    if (m_failures.size() > FailuresNamed)
        text += QStringLiteral("\r\n... and %1 more.").arg(m_failures.size() - FailuresNamed);
    m_ui.messageBox(text, common::MessageButtons::Ok, common::MessageIcon::Warning);
}

} // namespace batch
