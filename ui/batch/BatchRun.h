#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace common {
class HandlerRunner;
class UiServices;
} // namespace common

namespace engine {
class ProcessRunner;
class ProgressBar;
} // namespace engine

namespace batch {

class FileList;
class OutputLocation;

// "Start Removing": converts every listed file, in list order, into a file of the same name in
// the chosen folder or beside the original.
class BatchRun
{
public:
    struct Parts
    {
        QWidget& window;
        const FileList& list;
        const OutputLocation& output;
        engine::ProgressBar& progressBar;
    };

    BatchRun(common::UiServices& ui, engine::ProcessRunner& runner, Parts parts);

    // PushButton2_Click.
    void start();

private:
    void convertEntry(const common::HandlerRunner& run, int position, int fileCount);
    void convert(const QString& input, const QString& result, int fileCount);
    void convertInPlace(const QString& input, int fileCount);
    qint32 runTransformer(const QString& input, const QString& output, int fileCount);
    bool isConvertible(const QString& input);
    void noteRunFailure(const QString& input, const QString& output, qint32 status);
    void noteFailure(const QString& input, const QString& reason);
    void showOutcome(int fileCount);

    common::UiServices& m_ui;
    engine::ProcessRunner& m_runner;
    Parts m_parts;
    bool m_running = false;
    QString m_program;
    QStringList m_failures;
};

} // namespace batch
