#include "ui/batch/BatchRun.h"

#include "batch/PathNames.h"
#include "batch/ResultPlan.h"
#include "common/AppError.h"
#include "common/ConversionOptions.h"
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
#include "engine/RunFailure.h"
#include "engine/RunnerPool.h"
#include "engine/TempFolder.h"
#include "engine/TransformerDeployment.h"
#include "engine/WaitProgress.h"
#include "transformer/ListMode.h"
#include "ui/batch/FileList.h"
#include "ui/batch/FirstFewLines.h"
#include "ui/batch/OutputLocation.h"

#include <QAbstractButton>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <utility>

namespace batchwin {

namespace {

constexpr int HiddenWindow = 0;
// How long planning a run may hold the window before it lets pending events through.
constexpr std::chrono::milliseconds kEventInterval{50};

// Finished files / n × 100 as a whole number, halves to even as the bar's value is read back.
int progressValue(int finished, int fileCount)
{
    return static_cast<int>(common::roundHalfToEven(100.0 * finished / fileCount));
}

QString processingCaption(const QString& input)
{
    return QStringLiteral("Processing: ") + common::FileNameOf(input);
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
    if (!m_running)
        return;
    m_stopRequested = true;
    if (m_pool != nullptr)
        m_pool->interrupt();
}

void BatchRun::stopSilently()
{
    m_silent = true;
    stop();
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
    m_report = common::ConversionReportText(false);
    m_guessedPages.clear();
    m_converted = 0;
    m_trashed = 0;
    m_stopRequested = false;
    m_silent = false;
    QByteArray transformer;
    // Without a deployed transformer no file can be converted: said once, instead of per file.
    QString deployFailure;
    int fileCount = 0;
    batch::ResultPlan plan;
    // False once the user declined what the run would replace: nothing is converted or said.
    bool go = true;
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
                     m_parts.startButton.setText(QStringLiteral("&Stop"));
                 }},
                {106, [&] { transformer = engine::embeddedTransformer(); }},
                {108,
                 [&] {
                     deployFailure = engine::tryDeployTransformer(transformer);
                     transformer.clear();
                     engine::releaseEmbeddedTransformer();
                 }},
                {110,
                 [&] {
                     if (deployFailure.isEmpty())
                         m_program = engine::deployedTransformerPath();
                     using Options = common::ConversionOptions;
                     const Options options = Options::read(m_parts.settings);
                     m_arguments = QStringList{QString::fromLatin1(transformer::kListOption)} +
                                   options.transformerArguments() +
                                   common::ConversionReportText::arguments();
                     m_report =
                         common::ConversionReportText(options.scripts == Options::Scripts::Keep);
                 }},
                {112,
                 [&] {
                     go = deployFailure.isEmpty();
                     if (go) {
                         fileCount = m_parts.list.count();
                         plan = planEntries(run, fileCount);
                     }
                 }},
                // A Stop while the entries were read leaves nothing to ask about.
                {154, [&] { go = go && !m_stopRequested && confirmReplacingOriginals(plan); }},
                {156, [&] { go = go && settleClashes(plan); }},
                {158,
                 [&] {
                     if (go)
                         finished = convertAll(run, plan, fileCount);
                 }},
                {140, [&] { engine::removeDeployedTransformer(); }},
                {142,
                 [&] {
                     m_busy.set(false);
                     m_parts.startButton.setText(QStringLiteral("Start &Removing"));
                 }},
                {144, [&] { m_parts.progressBar.setValue(0); }},
                {146, [&] { m_parts.progressBar.setText(QStringLiteral("Progress Bar")); }},
                {148,
                 [&] {
                     if (!deployFailure.isEmpty())
                         m_ui.messageBox(QStringLiteral("No file could be converted:\r\n") +
                                             deployFailure,
                                         common::MessageButtons::Ok,
                                         common::MessageIcon::Warning);
                     else if (go && !m_silent)
                         showOutcome(fileCount, finished);
                 }},
            },
            {{150,
              [&] {
                  m_ui.messageBox(
                      QStringLiteral("Folder does not exist. Please select another folder."));
              }}})},
        {{152, [&] { m_ui.messageBox(QStringLiteral("No files added.")); }}})});
}

// Every entry's input, where its result goes and the keys of its files, taken once before anything
// is written. An entry that is gone, has no place for its result, is no text file or names a file
// listed before is not planned; only the first of those is converted.
batch::ResultPlan BatchRun::planEntries(const common::HandlerRunner& run, int fileCount)
{
    m_naming = resultNaming();
    batch::ResultPlan plan(m_naming);
    plan.reserve(fileCount);
    m_finished = 0;
    // Reading thousands of entries' files takes seconds: the window answers meanwhile, Stop too.
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    for (int position = 1; position <= fileCount && !m_stopRequested; ++position) {
        if (sinceEvents.elapsed() >= kEventInterval.count()) {
            common::handlePendingEvents();
            sinceEvents.restart();
        }
        QString input;
        QString root;
        qint64 inputSize = 0;
        if (readEntry(run, position, input, root) && m_naming.hasPlace() &&
            isConvertible(position, input, inputSize))
            plan.add(position, input, root, inputSize);
        else
            ++m_finished;
    }
    m_finished += plan.leaveOutRepeats();
    return plan;
}

// With "Save results to this folder:" naming the originals' folder, the user says whether the
// results replace them; asked on every such run.
bool BatchRun::confirmReplacingOriginals(const batch::ResultPlan& plan)
{
    const int originals = plan.originalsReplaced();
    if (!m_naming.isIntoFolder() || originals == 0)
        return true;
    return m_ui.messageBox(QStringLiteral("%1 results would replace their original files. Replace "
                                          "the originals?")
                               .arg(originals),
                           common::MessageButtons::YesNo) == common::MessageAnswer::Yes;
}

// Results that would land on one another, or on a file this run did not write: the user chooses
// once for all of them.
bool BatchRun::settleClashes(batch::ResultPlan& plan)
{
    const QStringList clashes = plan.clashes();
    if (clashes.isEmpty())
        return true;
    QStringList shown;
    for (const QString& path : clashes)
        shown.append(batch::shownPath(path));
    const QString heading =
        clashes.size() == 1
            ? QStringLiteral("1 result would take the name of a file that is already there, or "
                             "of another result:")
            : QStringLiteral("%1 results would take the names of files that are already there, "
                             "or of other results:")
                  .arg(clashes.size());
    const int choice = m_ui.choiceBox(
        heading + firstFewLines(shown),
        {QStringLiteral("Replace"), QStringLiteral("Keep both"), QStringLiteral("Cancel")},
        shown.join(QLatin1Char('\n')),
        common::MessageIcon::Warning);
    if (choice == 0)
        plan.replaceClashes();
    else if (choice == 1)
        plan.keepBoth();
    return choice == 0 || choice == 1;
}

// Keeps every transformer busy with the next entries in list order, until all have been answered
// or the run is stopped (false).
bool BatchRun::convertAll(const common::HandlerRunner& run,
                          const batch::ResultPlan& plan,
                          int fileCount)
{
    m_runner.setConversational(true);
    engine::RunnerPool pool(m_runner, m_runsAtOnce);
    m_pool = &pool;
    m_transformers.clear();
    m_transformers.resize(pool.size());
    m_givenAgain.clear();
    m_foldersMade.clear();
    m_caption.clear();
    const auto endOfFiles = qScopeGuard([this] {
        m_pool = nullptr;
        m_transformers.clear();
        m_givenAgain.clear();
        m_runner.setConversational(false);
    });
    if (m_stopRequested)
        pool.interrupt();
    m_parts.progressBar.setValue(progressValue(m_finished, fileCount));
    std::size_t next = 0;
    for (;;) {
        giveEntries(run, plan, next, fileCount);
        if (next >= plan.entries().size() && everyEntryAnswered()) {
            endTransformers();
            // Painted before the run clears the bar for its closing message.
            m_parts.progressBar.setValue(100);
            common::handlePendingEvents();
            return true;
        }
        const engine::RunnerPool::Wake wake = pool.wait();
        for (int slot = 0; slot < pool.size(); ++slot)
            readAnswers(run, slot, fileCount);
        for (const int slot : wake.ended)
            transformerEnded(run, slot, fileCount);
        if (wake.interrupted) {
            pool.stopAll();
            for (Transformer& transformer : m_transformers) {
                for (Running& running : transformer.given)
                    running.entry.discard();
            }
            return false;
        }
        showWaitFeedback(fileCount);
    }
}

// Gives entries in list order, entries given again first, as long as a transformer may take the
// next one; an entry that waits holds back the ones after it.
void BatchRun::giveEntries(const common::HandlerRunner& run,
                           const batch::ResultPlan& plan,
                           std::size_t& next,
                           int fileCount)
{
    const std::vector<batch::PlannedResult>& entries = plan.entries();
    while (!m_pool->isInterrupted()) {
        const bool again = !m_givenAgain.empty();
        if (!again && next >= entries.size())
            break;
        // The entry is made only once it has a transformer: its result path is named then.
        const int slot =
            transformerFor(again ? m_givenAgain.front().entry.planned() : entries[next]);
        if (slot < 0)
            break;
        Running running =
            again ? std::move(m_givenAgain.front())
                  : Running{EntryConversion(entries[next], plan.resultOf(entries[next]))};
        if (again)
            m_givenAgain.pop_front();
        else
            ++next;
        giveEntry(run, slot, std::move(running), fileCount);
    }
    // One write per transformer for all the entries given it now.
    for (int slot = 0; slot < m_pool->size(); ++slot) {
        QByteArray& unsent = m_transformers[slot].unsent;
        if (!unsent.isEmpty())
            m_pool->runner(slot).writeInput(std::exchange(unsent, {}));
    }
}

// The transformer to give the entry to, or -1 while it must wait. An entry that shares a file
// with entries given to one transformer goes to that one, behind them; one that shares files with
// two waits. Otherwise the least busy transformer takes it, while a few small files or one
// larger one wait there, so a large file never holds up many others.
int BatchRun::transformerFor(const batch::PlannedResult& entry) const
{
    constexpr std::size_t MostGiven = 16;
    constexpr qint64 MostBytesBehind = 1 << 20;
    const auto hasRoom = [&](const Transformer& transformer) {
        const std::deque<Running>& given = transformer.given;
        if (given.empty())
            return true;
        qint64 bytes = entry.inputSize;
        for (const Running& running : given)
            bytes += running.entry.planned().inputSize;
        return given.size() < MostGiven && bytes <= MostBytesBehind;
    };
    int sharing = -1;
    for (int slot = 0; slot < static_cast<int>(m_transformers.size()); ++slot) {
        const std::deque<Running>& given = m_transformers[slot].given;
        const bool shares = std::any_of(given.begin(), given.end(), [&](const Running& running) {
            return batch::shareAFile(running.entry.planned(), entry);
        });
        if (shares && sharing >= 0)
            return -1;
        if (shares)
            sharing = slot;
    }
    if (sharing >= 0)
        return hasRoom(m_transformers[sharing]) ? sharing : -1;
    int best = -1;
    for (int slot = 0; slot < static_cast<int>(m_transformers.size()); ++slot) {
        const Transformer& transformer = m_transformers[slot];
        if (hasRoom(transformer) &&
            (best < 0 || transformer.given.size() < m_transformers[best].given.size()))
            best = slot;
    }
    return best;
}

bool BatchRun::everyEntryAnswered() const
{
    return m_givenAgain.empty() &&
           std::all_of(m_transformers.begin(), m_transformers.end(), [](const Transformer& t) {
               return t.given.empty();
           });
}

// Every transformer has answered for all it was given: their input ends, and so do they.
void BatchRun::endTransformers()
{
    for (int slot = 0; slot < m_pool->size(); ++slot) {
        if (m_pool->isBusy(slot))
            m_pool->runner(slot).closeInput();
    }
    while (!m_pool->isIdle() && !m_pool->wait().interrupted) {
    }
}

// Steps 114 to 122 for one entry: its input and the folder it was collected from; false when the
// entry is gone. A failing step is reported and the next one runs.
bool BatchRun::readEntry(const common::HandlerRunner& run,
                         int position,
                         QString& input,
                         QString& root)
{
    // Removal refuses while the run is busy, but an entry may still be gone.
    if (position > m_parts.list.count())
        return false;
    run({
        {114,
         [&] {
             input = m_parts.list.at(position - 1);
             root = m_parts.list.rootAt(position - 1);
         }},
        {120, [&] { common::handlePendingEvents(); }},
        {122, [&] { m_busy.set(true); }},
    });
    return true;
}

// Where this run writes its results, as the window's options say when it starts.
batch::ResultNaming BatchRun::resultNaming() const
{
    const OutputLocation& output = m_parts.output;
    if (output.toChosenFolder())
        return batch::ResultNaming::intoFolder(output.folderText());
    if (output.toOriginalFolder())
        return batch::ResultNaming::besideOriginals();
    return {};
}

void BatchRun::giveEntry(const common::HandlerRunner& run, int slot, Running running, int fileCount)
{
    // Entries start in list order: one that starts alone is the oldest running, which the bar
    // names.
    const bool alone = everyEntryAnswered();
    EntryConversion& entry = running.entry;
    run({
        {118,
         [&] {
             if (alone) {
                 m_caption = processingCaption(entry.input());
                 m_parts.progressBar.setText(m_caption);
             }
         }},
        {136,
         [&] {
             QString failure;
             try {
                 const QStringList paths = entry.transformerArguments(m_foldersMade);
                 Transformer& transformer = m_transformers[slot];
                 if (!m_pool->isBusy(slot)) {
                     transformer.answers = engine::ListResultReader();
                     if (!m_pool->start(slot, m_program, m_arguments, HiddenWindow)) {
                         const engine::ProcessRunner& runner = m_pool->runner(slot);
                         failure =
                             entry.finish(engine::startFailureResult(runner.startErrorNumber()),
                                          runner.standardErrorText(),
                                          runner.startErrorNumber());
                     }
                 }
                 if (failure.isEmpty()) {
                     transformer.unsent += QFile::encodeName(paths.at(0)) + '\0' +
                                           QFile::encodeName(paths.at(1)) + '\0';
                     if (transformer.given.empty())
                         running.startPoll = m_pool->polls();
                     transformer.given.push_back(std::move(running));
                     return;
                 }
             } catch (const common::AppError& error) {
                 failure = error.description();
             }
             noteFailure(entry.position(), entry.input(), failure);
             countFinished(fileCount);
         }},
    });
}

// What the slot's transformer said since the last look: each answered entry is finished. A
// transformer that breaks the form of its answers is stopped, as one that ended.
void BatchRun::readAnswers(const common::HandlerRunner& run, int slot, int fileCount)
{
    const QByteArray arrived = m_pool->runner(slot).takeOutput();
    if (arrived.isEmpty())
        return;
    Transformer& transformer = m_transformers[slot];
    std::vector<engine::ListEntryResult> answered;
    bool wellFormed = transformer.answers.read(arrived, answered);
    for (const engine::ListEntryResult& answer : answered) {
        if (transformer.given.empty()) {
            wellFormed = false;
            break;
        }
        Running running = std::move(transformer.given.front());
        transformer.given.pop_front();
        if (!transformer.given.empty())
            transformer.given.front().startPoll = m_pool->polls();
        finishEntry(run, std::move(running), answer, fileCount);
    }
    if (!wellFormed)
        m_pool->runner(slot).stop();
}

void BatchRun::finishEntry(const common::HandlerRunner& run,
                           Running running,
                           const engine::ListEntryResult& answer,
                           int fileCount)
{
    run({{136, [&] {
              const QString failure = running.entry.finish(answer.status, answer.diagnostic);
              if (running.entry.movedOriginalToTrash())
                  ++m_trashed;
              if (failure.isEmpty()) {
                  ++m_converted;
                  noteReport(running.entry.position(), running.entry.input(), answer.report);
              } else
                  noteFailure(running.entry.position(), running.entry.input(), failure);
          }}});
    countFinished(fileCount);
}

// The slot's transformer ended with entries it had not answered. The one it was converting may be
// what ended it: given once more, and failed when a second transformer ends on it. The others are
// given again as they were. None leaves a result behind.
void BatchRun::transformerEnded(const common::HandlerRunner& run, int slot, int fileCount)
{
    Transformer& transformer = m_transformers[slot];
    if (transformer.given.empty())
        return;
    std::deque<Running> unanswered = std::exchange(transformer.given, {});
    for (Running& running : unanswered)
        running.entry.discard();
    Running& converting = unanswered.front();
    if (++converting.transformerEnds >= 2) {
        const engine::ProcessRunner& runner = m_pool->runner(slot);
        run({{136, [&] {
                  noteFailure(
                      converting.entry.position(),
                      converting.entry.input(),
                      engine::describeRepeatedEnd(runner.exitStatus(), runner.standardErrorText()));
              }}});
        countFinished(fileCount);
        unanswered.pop_front();
    }
    m_givenAgain.insert(m_givenAgain.end(),
                        std::make_move_iterator(unanswered.begin()),
                        std::make_move_iterator(unanswered.end()));
    std::stable_sort(
        m_givenAgain.begin(), m_givenAgain.end(), [](const Running& a, const Running& b) {
            return a.entry.position() < b.entry.position();
        });
}

void BatchRun::countFinished(int fileCount)
{
    ++m_finished;
    m_parts.progressBar.setValue(progressValue(m_finished, fileCount));
}

// The bar names the oldest running entry and counts its wait, so the count belongs to the file
// named and starts from 0 with it.
void BatchRun::showWaitFeedback(int fileCount)
{
    const Running* oldest = nullptr;
    for (const Transformer& transformer : m_transformers) {
        if (transformer.given.empty())
            continue;
        const Running& running = transformer.given.front();
        if (!oldest || running.entry.position() < oldest->entry.position())
            oldest = &running;
    }
    const int polls = oldest ? m_pool->polls() - oldest->startPoll : 0;
    if (oldest)
        m_caption = processingCaption(oldest->entry.input());
    engine::WaitProgress progress(
        m_parts.progressBar, m_caption, progressValue(m_finished, fileCount), fileCount);
    if (!progress.showWait(polls))
        progress.finish();
}

// A FIFO, socket, device or folder would keep the transformer waiting or fail it, and a file
// that is not text would come out as damaged "text": neither is converted.
bool BatchRun::isConvertible(int position, const QString& input, qint64& size)
{
    // One look at the disk for the usual entry, a regular file, before its first block is read.
    const QFileInfo info(input);
    if (!info.isFile() && info.exists()) {
        noteFailure(position, input, batch::notRegularFileReason());
        return false;
    }
    size = info.size();
    if (info.isFile() && !common::regularFileIsText(input)) {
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

void BatchRun::noteReport(int position, const QString& input, const QByteArray& report)
{
    const QString guessed = m_report.add(report);
    if (!guessed.isEmpty())
        m_guessedPages[position] =
            batch::shownPath(input) + QStringLiteral(": code page guessed as ") + guessed;
}

// "Done." and how many files went where, or how far a stopped run came; originals sent to the
// trash; the characters without a plain form; then the failures, the first few named and every one
// in the details, followed by the files whose code page was guessed. "Open Folder"
// shows the output folder of the run, whatever the window shows now.
void BatchRun::showOutcome(int fileCount, bool finished)
{
    const bool intoFolder = m_naming.isIntoFolder();
    QStringList lines;
    if (finished) {
        lines.append(QStringLiteral("Done."));
        lines.append(
            intoFolder
                ? QStringLiteral("%1 files converted into %2.")
                      .arg(m_converted)
                      .arg(batch::shownPath(QDir::cleanPath(m_naming.folder())))
                : QStringLiteral("%1 files converted in their own folders.").arg(m_converted));
    } else {
        lines.append(
            QStringLiteral("Stopped: %1 of %2 files converted.").arg(m_converted).arg(fileCount));
    }
    if (m_trashed > 0)
        lines.append(QStringLiteral("%1 originals were moved to the trash.").arg(m_trashed));
    const QString characters = m_report.charactersSentence();
    if (!characters.isEmpty())
        lines.append(characters);
    QStringList failures;
    for (const auto& [position, line] : m_failures)
        failures.append(line);
    QStringList details = failures;
    for (const auto& [position, line] : m_guessedPages)
        details.append(line);
    if (!failures.isEmpty()) {
        lines.append((fileCount == 1 ? QStringLiteral("The file could not be converted:")
                                     : QStringLiteral("%1 of %2 files could not be converted:")
                                           .arg(failures.size())
                                           .arg(fileCount)) +
                     firstFewLines(failures));
    }
    QStringList buttons{QStringLiteral("OK")};
    if (intoFolder)
        buttons.append(QStringLiteral("Open Folder"));
    const bool warn = !finished || !failures.isEmpty();
    const int choice =
        m_ui.choiceBox(lines.join(QStringLiteral("\r\n")),
                       buttons,
                       details.join(QLatin1Char('\n')),
                       warn ? common::MessageIcon::Warning : common::MessageIcon::None);
    if (choice == 1 && intoFolder)
        m_ui.openFolder(m_naming.folder());
}

} // namespace batchwin
