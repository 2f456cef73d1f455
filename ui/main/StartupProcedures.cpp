/*
 * Start-up helpers for the main window: the optional skin, applied only when its file is found,
 * and the draw that now and then opens the home page.
 */
#include "ui/main/StartupProcedures.h"

#include "common/BuildConfig.h"
#include "common/FileHelpers.h"
#include "common/UiServices.h"
#include "common/WindowDesign.h"
#include "ui/main/SkinFramework.h"

#include <QRandomGenerator>
#include <QUrl>

namespace mainwin {

void ApplyMainSkin(QWidget& mainWindow, SkinFramework& skin, const QString& applicationFolder)
{
    const QString skinPath = applicationFolder + QStringLiteral("/x/o.cjs");
    if (!common::IsExistingFile(skinPath)) {
        return;
    }
    common::useButtonFaceColours(mainWindow);
    skin.loadSkin(skinPath);
    skin.applyWindow(mainWindow);
}

PercentRoll randomPercentRoll()
{
    // bounded excludes its upper end, so 1 and 101 give the range 1 to 100.
    return [] { return QRandomGenerator::global()->bounded(1, 101); };
}

void MaybeOpenHomePage(common::UiServices& ui, const PercentRoll& roll)
{
    if (roll() == 7) {
        ui.openUrl(QUrl(common::build::homePage()));
    }
}

} // namespace mainwin
