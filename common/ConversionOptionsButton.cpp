/*
 * Adds the Options button. Its click runs a two-step handler: step 100 shows the dialog filled
 * with the stored options, and step 102 stores what it returned. The optional carries the choice
 * from one step to the next.
 */
#include "common/ConversionOptionsButton.h"

#include "common/ConversionOptions.h"
#include "common/HandlerRunner.h"
#include "common/UiServices.h"
#include "common/WindowDesign.h"

#include <QPushButton>

#include <optional>

namespace common {

namespace {

void PushButton11_Click(QWidget& window, UiServices& ui, SettingsStore& settings)
{
    // Left empty when the dialog returns nothing, in which case step 102 stores nothing.
    std::optional<ConversionOptions> chosen;
    runHandler(ui,
               handlerLocation(window.objectName(), QStringLiteral("PushButton11_Click")),
               {
                   {100,
                    [&] {
                        chosen =
                            ui.conversionOptionsDialog(&window, ConversionOptions::read(settings));
                    }},
                   {102,
                    [&] {
                        if (chosen)
                            chosen->write(settings);
                    }},
               });
}

} // namespace

QPushButton*
addConversionOptionsButton(QWidget& window, UiServices& ui, SettingsStore& settings, QRect place)
{
    // N: the only letter of the caption that neither window uses already.
    QPushButton* button =
        makeButton(&window, "PushButton11", QStringLiteral("Optio&ns\u2026"), place);
    button->setToolTip(QStringLiteral("Language, other scripts, line ends and 8-bit text of every "
                                      "conversion (Alt+N)"));
    // Captured by reference: ui and settings must outlive the window, which is the connection's
    // context and so ends it.
    QObject::connect(button, &QPushButton::clicked, &window, [&window, &ui, &settings] {
        PushButton11_Click(window, ui, settings);
    });
    return button;
}

} // namespace common
