#include "ui/batch/BatchRun.h"

#include "batch/PathNames.h"
#include "common/AppError.h"
#include "common/EventPump.h"
#include "common/FileHelpers.h"
#include "common/HandlerRunner.h"
#include "common/PathHelpers.h"
#include "common/Rounding.h"
#include "common/TextFileCheck.h"
#include "common/UiServices.h"
#include "engine/EmbeddedTransformer.h"
#include "engine/ProgressBar.h"
#include "engine/RunAndWait.h"
#include "engine/RunnerPool.h"
#include "engine/TempFolder.h"
#include "engine/TransformerDeployment.h"
#include "engine/WaitProgress.h"
#include "ui/batch/FileList.h"
#include "ui/batch/FirstFewLines.h"
#include "ui/batch/OutputLocation.h"

#include <QScopeGuard>
#include <QThread>
#include <QWidget>

#include <algorithm>

namespace batchwin {

namespace {

constexpr int HiddenWindow = 0;

// Finished files / n × 100 as a whole number, halves to even as the bar's value is read back.
int progressValue(int finished, int fileCount)
{
    return static_cast<int>(common::roundHalfToEven(100.0 * finished / fileCount));
}

} // namespace

BatchRun::BatchRun(common::UiServices& ui, engine::ProcessRunner& runner, Parts parts)
    : m_ui(ui)
    , m_runner(runner)
    , m_parts(parts)
    , m_runsAtOnce(std::max(1, QThread::idealThreadCount()))
    , m_busy(ui, parts.window)
{}

void BatchRun::stop()
{
    if (m_pool != nullptr)
        m_pool->interrupt();
}

void BatchRun::setRunsAtOnce(int count)
{
    m_runsAtOnce = std::max(1, count);
}

void BatchRun::start()
{
    // Events run while the transformer works, so a second press can land here; it is ignored.
    if (m_running)
        return;
    m_running = true;
    const auto endOfRun = qScopeGuard([this] { m_running = false; });
    m_failures.clear();
    QByteArray transformer;
    // Without a deployed transformer no file can be converted: said once, instead of per file.
    QString deployFailure;
    int fileCount = 0;
    bool finished = true;
    const common::HandlerRunner run(m_ui, common::handlerLocation("Form2", "PushButton2_Click"));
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
                     common::handlePendingEvents();
                     m_busy.set(true);
                 }},
                {106, [&] { transformer = engine::embeddedTransformer(); }},
                {108, [&] { deployFailure = engine::tryDeployTransformer(transformer); }},
                {110,
                 [&] {
                     if (deployFailure.isEmpty())
                         m_program = engine::deployedTransformerPath();
                 }},
                {112,
                 [&] {
                     if (deployFailure.isEmpty()) {
                         fileCount = m_parts.list.count();
                         finished = convertAll(run, fileCount);
                     }
                 }},
                {140, [&] { engine::removeDeployedTransformer(); }},
                {142, [&] { m_busy.set(false); }},
                {144, [&] { m_parts.progressBar.setValue(0); }},
                {146, [&] { m_parts.progressBar.setText(QStringLiteral("Progress Bar")); }},
                {148,
                 [&] {
                     if (!deployFailure.isEmpty())
                         m_ui.messageBox(QStringLiteral("No file could be converted:\r\n") +
                                             deployFailure,
                                         common::MessageButtons::Ok,
                                         common::MessageIcon::Warning);
                     else if (finished)
                         showOutcome(fileCount);
                 }},
            },
            {{150,
              [&] {
                  m_ui.messageBox(
                      QStringLiteral("Folder does not exist. Please select another folder."));
              }}})},
        {{152, [&] { m_ui.messageBox(QStringLiteral("No files added.")); }}})});
}

// Keeps every runner busy with the next entries in list order, until all have been converted or
// the window closes (false). An entry that reads or writes a file of a running one waits for it,
// and the entries after it wait too, so such entries run in list order. The next entry is
// prepared while the transformers work, so a runner that comes free only has to start it.
bool BatchRun::convertAll(const common::HandlerRunner& run, int fileCount)
{
    engine::RunnerPool pool(m_runner, m_runsAtOnce);
    m_pool = &pool;
    m_slots.assign(m_runsAtOnce, std::nullopt);
    m_finished = 0;
    m_caption.clear();
    const auto endOfFiles = qScopeGuard([this] {
        m_pool = nullptr;
        m_slots.clear();
    });
    m_parts.progressBar.setValue(0);
    int next = 1;
    std::optional<EntryConversion> waiting;
    const auto prepareNext = [&] {
        while (!waiting && next <= fileCount && !pool.isInterrupted()) {
            waiting = prepareEntry(run, next++);
            if (!waiting)
                countFinished(fileCount);
        }
    };
    for (;;) {
        for (int slot = pool.freeSlot(); slot >= 0 && !pool.isInterrupted();
             slot = pool.freeSlot()) {
            prepareNext();
            if (!waiting || sharesFileWithRunning(*waiting))
                break;
            startEntry(run, slot, std::move(*waiting), fileCount);
            waiting.reset();
        }
        prepareNext();
        if (pool.isIdle() && !waiting && next > fileCount)
            return true;
        const engine::RunnerPool::Wake wake = pool.wait();
        for (const int slot : wake.ended)
            finishEntry(run, slot, pool.runner(slot).exitStatus(), fileCount);
        if (wake.interrupted) {
            for (const int slot : pool.stopAll())
                m_slots[slot]->entry.discard();
            return false;
        }
        showWaitFeedback(fileCount);
    }
}

// One entry's steps up to its result path; none when the entry is gone or has no result path.
// A failing step is reported and the next one runs.
std::optional<EntryConversion> BatchRun::prepareEntry(const common::HandlerRunner& run,
                                                      int position)
{
    // Removal refuses while the run shows the busy cursor, but an entry may still be gone.
    if (position > m_parts.list.count())
        return std::nullopt;
    const QChar separator = common::nativeSeparator();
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
        {120, [&] { common::handlePendingEvents(); }},
        {122, [&] { m_busy.set(true); }},
        common::ifThen(124,
                       [&] { return output.toChosenFolder(); },
                       {{126, [&] { result = output.folderText() + separator + name; }}},
                       {common::ifThen(
                           128,
                           [&] { return output.toOriginalFolder(); },
                           {{130, [&] { result = common::FolderOf(input) + separator + name; }}})}),
        {132, [&] { result = common::CollapseBackslashes(result); }},
    });
    // With neither option selected there is no result path, and the file is skipped.
    if (result.isEmpty() || !isConvertible(position, input))
        return std::nullopt;
    return EntryConversion(position, input, result);
}

bool BatchRun::sharesFileWithRunning(const EntryConversion& entry) const
{
    return std::any_of(m_slots.begin(), m_slots.end(), [&](const std::optional<Running>& running) {
        return running && running->entry.sharesFileWith(entry);
    });
}

void BatchRun::startEntry(const common::HandlerRunner& run,
                          int slot,
                          EntryConversion entry,
                          int fileCount)
{
    m_caption = QStringLiteral("Processing: ") + common::FileNameOf(entry.input());
    run({
        {118, [&] { m_parts.progressBar.setText(m_caption); }},
        {136,
         [&] {
             QString failure;
             try {
                 if (m_pool->start(slot, m_program, entry.transformerArguments(), HiddenWindow)) {
                     m_slots[slot] = Running{std::move(entry), m_pool->polls()};
                     return;
                 }
                 const engine::ProcessRunner& runner = m_pool->runner(slot);
                 failure =
                     entry.finish(engine::startFailureResult(runner.startErrorNumber()), runner);
             } catch (const common::AppError& error) {
                 failure = error.description();
             }
             noteFailure(entry.position(), entry.input(), failure);
             countFinished(fileCount);
         }},
    });
}

void BatchRun::finishEntry(const common::HandlerRunner& run, int slot, qint32 status, int fileCount)
{
    Running running = std::move(*m_slots[slot]);
    m_slots[slot].reset();
    run({{136, [&] {
              const QString failure = running.entry.finish(status, m_pool->runner(slot));
              if (!failure.isEmpty())
                  noteFailure(running.entry.position(), running.entry.input(), failure);
          }}});
    countFinished(fileCount);
}

void BatchRun::countFinished(int fileCount)
{
    ++m_finished;
    m_parts.progressBar.setValue(progressValue(m_finished, fileCount));
}

// The "Please wait.. " count follows the oldest running entry, after the caption of the newest.
void BatchRun::showWaitFeedback(int fileCount)
{
    const Running* oldest = nullptr;
    for (const std::optional<Running>& running : m_slots) {
        if (running && (!oldest || running->entry.position() < oldest->entry.position()))
            oldest = &*running;
    }
    const int polls = oldest ? m_pool->polls() - oldest->startPoll : 0;
    engine::WaitProgress progress(
        m_parts.progressBar, m_caption, progressValue(m_finished, fileCount), fileCount);
    if (!progress.showWait(polls))
        progress.finish();
}

// A FIFO, socket, device or folder would keep the transformer waiting or fail it, and a file
// that is not text would come out as damaged "text": neither is converted.
bool BatchRun::isConvertible(int position, const QString& input)
{
    if (batch::isSpecialFile(input)) {
        noteFailure(position, input, batch::notRegularFileReason());
        return false;
    }
    if (!common::isTextFile(input)) {
        noteFailure(position, input, common::notTextFileReason());
        return false;
    }
    return true;
}

// Each file not converted, as "<path>: <reason>", the path shown as the list shows it.
void BatchRun::noteFailure(int position, const QString& input, const QString& reason)
{
    m_failures[position] = batch::shownPath(input) + QStringLiteral(": ") + reason;
}

// "Done." when every file was converted; otherwise how many failed, naming the first few.
void BatchRun::showOutcome(int fileCount)
{
    if (m_failures.empty()) {
        m_ui.messageBox(QStringLiteral("Done."));
        return;
    }
    QString text = fileCount == 1 ? QStringLiteral("The file could not be converted:")
                                  : QStringLiteral("%1 of %2 files could not be converted:")
                                        .arg(m_failures.size())
                                        .arg(fileCount);
    QStringList lines;
    for (const auto& [position, line] : m_failures)
        lines.append(line);
    text += firstFewLines(lines);
    m_ui.messageBox(text, common::MessageButtons::Ok, common::MessageIcon::Warning);
}

} // namespace batchwin
