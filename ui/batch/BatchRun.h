#pragma once

#include "batch/ResultPlan.h"
#include "common/BusyFlag.h"
#include "common/ConversionReportText.h"
#include "engine/ListResults.h"
#include "ui/batch/EntryConversion.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <deque>
#include <map>
#include <vector>

class QAbstractButton;
class QWidget;

namespace common {
class HandlerRunner;
class SettingsStore;
class UiServices;
} // namespace common

namespace engine {
class ProcessRunner;
class ProgressBar;
class RunnerPool;
} // namespace engine

namespace batchwin {

class FileList;
class OutputLocation;

// "Start Removing": converts every listed file into a file of the same name in the chosen folder or
// beside the original. Several transformers in list mode run at once, one per core, each given a
// few entries at a time; entries that read or write one file run one after the other in list
// order, so the outcome is that of converting the list in order.
// Before anything is written the run settles what it would replace: originals in the chosen
// folder, and results that clash with each other or with files already there.
class BatchRun
{
public:
    struct Parts
    {
        QWidget& window;
        const FileList& list;
        const OutputLocation& output;
        engine::ProgressBar& progressBar;
        const common::SettingsStore& settings; // the conversion options
        // "Start Removing", which reads "Stop" while the run is busy.
        QAbstractButton& startButton;
    };

    // `runner` is the first of the transformer runners; the others are made like it.
    BatchRun(common::UiServices& ui, engine::ProcessRunner& runner, Parts parts);

    // PushButton2_Click.
    void start();

    // "Stop": every running transformer is stopped and what it half wrote removed; finished
    // results stay, and the closing message says how far the run came.
    void stop();
    // The window is closing: as stop(), without the closing message.
    void stopSilently();

    // True from the start of the conversions until the run has cleaned up.
    bool isBusy() const { return m_busy.isSet(); }

    // How many transformers run at once; one per core unless set.
    void setRunsAtOnce(int count);

private:
    struct Running
    {
        EntryConversion entry;
        int startPoll = 0;       // when it began to run: the wait count is its own
        int transformerEnds = 0; // transformers that ended while converting it
    };

    // One transformer in list mode: the entries given to it and not answered yet, in the order
    // given; the first one is running.
    struct Transformer
    {
        std::deque<Running> given;
        QByteArray unsent; // entries given since the last write to it
        engine::ListResultReader answers;
    };

    batch::ResultPlan planEntries(const common::HandlerRunner& run, int fileCount);
    bool confirmReplacingOriginals(const batch::ResultPlan& plan);
    bool settleClashes(batch::ResultPlan& plan);
    bool convertAll(const common::HandlerRunner& run, const batch::ResultPlan& plan, int fileCount);
    bool readEntry(const common::HandlerRunner& run, int position, QString& input, QString& root);
    batch::ResultNaming resultNaming() const;
    void giveEntries(const common::HandlerRunner& run,
                     const batch::ResultPlan& plan,
                     std::size_t& next,
                     int fileCount);
    int transformerFor(const batch::PlannedResult& entry) const;
    void giveEntry(const common::HandlerRunner& run, int slot, Running running, int fileCount);
    void readAnswers(const common::HandlerRunner& run, int slot, int fileCount);
    void finishEntry(const common::HandlerRunner& run,
                     Running running,
                     const engine::ListEntryResult& answer,
                     int fileCount);
    void transformerEnded(const common::HandlerRunner& run, int slot, int fileCount);
    bool everyEntryAnswered() const;
    void endTransformers();
    void countFinished(int fileCount);
    void showWaitFeedback(int fileCount);
    bool isConvertible(int position, const QString& input, qint64& size);
    void noteFailure(int position, const QString& input, const QString& reason);
    void noteReport(int position, const QString& input, const QByteArray& report);
    void showOutcome(int fileCount, bool finished);

    common::UiServices& m_ui;
    engine::ProcessRunner& m_runner;
    Parts m_parts;
    int m_runsAtOnce;
    bool m_running = false;
    common::BusyFlag m_busy;
    QString m_program;
    // The transformers' arguments: list mode and the conversion options, the same for every file
    // of a run.
    QStringList m_arguments;
    // Failure lines by list position, so the report follows the list whatever the finishing order.
    std::map<int, QString> m_failures;
    // The converted files' reports added up, and each file whose code page was guessed.
    common::ConversionReportText m_report{false};
    std::map<int, QString> m_guessedPages;
    // Where this run writes its results, read from the window as it starts planning.
    batch::ResultNaming m_naming;
    int m_converted = 0;
    int m_trashed = 0;
    bool m_stopRequested = false;
    bool m_silent = false;

    // While files are converted: the pool, the transformer in each of its slots, the entries to
    // give again (in list order), the finished count and the caption of the entry started last.
    engine::RunnerPool* m_pool = nullptr;
    std::vector<Transformer> m_transformers;
    std::deque<Running> m_givenAgain;
    QSet<QString> m_foldersMade; // result folders made or found during this run
    int m_finished = 0;
    QString m_caption;
};

} // namespace batchwin
