// "Start Conversion": the input box goes through the transformer by way of the temporary files.
#include "common/ConversionOptions.h"
#include "common/ConversionReportText.h"
#include "common/HandlerRunner.h"
#include "engine/EmbeddedTransformer.h"
#include "engine/RunFailure.h"
#include "engine/TempTextFiles.h"
#include "engine/TransformerDeployment.h"
#include "ui/main/Form1.h"
#include "ui/main/TextBox.h"
#include "ui/main/TextCommands.h"

#include <optional>

namespace mainwin {

namespace {

// "Done.", then the characters without a plain form that the transformer's report counts, and
// the code page guessed for the text when it was loaded. Nothing more when there is nothing.
QString doneMessage(const QByteArray& report, bool kept, const QString& guessed)
{
    // kept tells the report text whether scripts were kept; the report bytes are then added to it.
    common::ConversionReportText text(kept);
    text.add(report);
    QString message = QStringLiteral("Done.");
    const QString characters = text.charactersSentence();
    // Each part is added only when it has something to say: with no such characters and no guessed
    // page, the message is just Done.
    if (!characters.isEmpty())
        message += QStringLiteral("\r\r") + characters;
    if (!guessed.isEmpty())
        message += QStringLiteral("\r\rThe text's code page was guessed as %1.").arg(guessed);
    return message;
}

} // namespace

// Runs one conversion at a time: a click during a run returns at once. Otherwise a non-empty input
// is written to a temporary file and run through the deployed transformer, and the output is read
// back only on exit code 0. Clean-up and the single closing message follow in every case that gets
// that far.
void TextCommands::startConversion()
{
    using common::exitHandler;
    using common::ifThen;

    QByteArray transformer;
    // Set only by a successful deployment. Without it no input is written, so the run steps are
    // skipped and the deployment reason is shown.
    bool deployed = false;
    // The conversion's own input and output files, removed with their folder when it ends.
    std::optional<engine::TempTextFiles> files(std::in_place);
    // The transformer's exit code; only 0 lets the output into the result box.
    qint32 result = 0;
    QByteArray report;
    bool kept = false;
    // The text is converted as it was when the conversion started.
    const QString guessedPage =
        m_window.Text1->text() == m_loadedText ? m_loadedTextGuessedPage : QString();
    // Stays set unless a result reaches the box: the user is told, instead of "Done." over nothing.
    QString failure = QStringLiteral("The text could not be handed to the converter.");
    // Only the early return of step 100 skips step 142, so a second click that ends there leaves
    // the first conversion's flag set.
    common::runHandler(
        m_ui,
        location("PushButton2_Click"),
        {
            {100,
             [&] {
                 // The flag is tested before step 102 sets it, so the first click passes and any
                 // later click before step 142 returns at once.
                 if (IsConverting) {
                     exitHandler();
                 }
             }},
            {102, [&] { IsConverting = true; }},
            ifThen(104,
                   [&] { return !m_window.Text1->text().isEmpty(); },
                   {
                       {106, [&] { m_busy.set(true); }},
                       {108, [&] { transformer = engine::embeddedTransformer(); }},
                       // A transformer that cannot be placed is why the conversion failed:
                       // told once, at the end, and no text is written for it.
                       {110,
                        [&] {
                            // An empty reason means the transformer was placed; any other text
                            // becomes the failure shown at the end.
                            const QString reason = engine::tryDeployTransformer(transformer);
                            // The embedded copy is released right after the attempt, whether or
                            // not it succeeded.
                            engine::releaseEmbeddedTransformer();
                            deployed = reason.isEmpty();
                            if (!deployed)
                                failure = reason;
                        }},
                       {118, [&] { m_window.Text2->setText({}); }},
                       {120,
                        [&] {
                            // The result box was cleared in step 118, so a failed run leaves it
                            // empty. The input is written with Text1's own line end.
                            if (deployed) {
                                const TextBox& input = *m_window.Text1;
                                files->writeInput(input.text(), input.lineEnd());
                            }
                        }},
                       ifThen(122,
                              [&] { return files->inputExists(); },
                              {
                                  {124,
                                   [&] {
                                       using Options = common::ConversionOptions;
                                       // The options are read at run time, so a change made in
                                       // Options applies to the next conversion.
                                       const Options options = Options::read(m_settings);
                                       kept = options.scripts == Options::Scripts::Keep;
                                       result = files->runTransformer(
                                           m_transformerRunner,
                                           options.foldingArguments() +
                                               common::ConversionReportText::arguments());
                                       // A failure text is formed for every run, and step 130
                                       // clears it only when the result reaches the box.
                                       failure = engine::describeRunFailure(result,
                                                                            m_transformerRunner,
                                                                            files->inputPath(),
                                                                            files->outputPath());
                                   }},
                                  {126, [&] { files->removeInput(); }},
                                  ifThen(128,
                                         [&] { return files->outputExists(); },
                                         {
                                             {130,
                                              [&] {
                                                  // Output that comes with a non-zero exit code is not
                                                  // shown; it is still removed at step 132.
                                                  if (result == 0) {
                                                      m_window.Text2->setText(files->readOutput());
                                                      failure.clear();
                                                      // The runner's standard output carries the report
                                                      // that doneMessage counts.
                                                      report = m_transformerRunner.standardOutput();
                                                  }
                                              }},
                                             {132, [&] { files->removeOutput(); }},
                                         }),
                              }),
                       {134, [&] { m_busy.set(false); }},
                       {136, [&] { engine::removeDeployedTransformer(); }},
                       {138,
                        [&] {
                            // An empty failure means a result reached the box, so Done. is shown
                            // with its report; otherwise the reason is shown under The conversion
                            // failed.
                            if (failure.isEmpty()) {
                                m_ui.messageBox(doneMessage(report, kept, guessedPage));
                            } else {
                                m_ui.messageBox(QStringLiteral("The conversion failed.\r\r") +
                                                    failure,
                                                common::MessageButtons::Ok,
                                                common::MessageIcon::Warning);
                            }
                        }},
                   },
                   {
                       {140,
                        [&] {
                            // Empty input skips deployment and clean-up altogether; only this
                            // reminder is shown.
                            m_ui.messageBox(QStringLiteral("You forgot to load text to convert."));
                        }},
                   }),
            {142, [&] { IsConverting = false; }},
        });
}

} // namespace mainwin
