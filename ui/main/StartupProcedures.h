#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace common {
class UiServices;
}

namespace mainwin {

class SkinFramework;

// When the skin file "x/o.cjs" lies in the application folder: button-face colours, then the
// skin loaded from that file and applied to the window. Without the file nothing changes.
void ApplyMainSkin(QWidget& mainWindow, SkinFramework& skin, const QString& applicationFolder);

// A whole number from 1 to 100, drawn anew on each call.
using PercentRoll = std::function<int()>;

// The draw a start uses: uniform over 1..100.
PercentRoll randomPercentRoll();

// One start in a hundred (a roll of 7) opens the maker's home page in the web browser.
void MaybeOpenHomePage(common::UiServices& ui, const PercentRoll& roll);

} // namespace mainwin
