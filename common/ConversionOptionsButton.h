#pragma once

#include <QRect>

class QPushButton;
class QWidget;

namespace common {

class SettingsStore;
class UiServices;

// "Options…" (PushButton11, Alt+N) of either window at `place`: shows the conversion options
// stored in `settings` and stores what the user chooses, so both windows and every later
// conversion use it. Errors are reported as the window's PushButton11_Click.
QPushButton*
addConversionOptionsButton(QWidget& window, UiServices& ui, SettingsStore& settings, QRect place);

} // namespace common
