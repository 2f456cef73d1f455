#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

class QAbstractButton;
class QWidget;

namespace common {

// "Start &Conversion" -> "Start Conversion": a caption as shown and as screen readers say it.
QString captionWithoutMnemonic(const QString& caption);

// Keys anywhere in `window` that press `button`, running exactly what a click runs. The button's
// tool tip names them after its caption ("Start Conversion (Ctrl+Return)"); the keypad's Enter
// twin of a Return key works without being named.
void addButtonShortcuts(QWidget& window, QAbstractButton& button, const QList<QKeySequence>& keys);

// Screen readers press option buttons through the same click as mouse and keyboard, so their
// click handlers run whoever selects them (Qt's own action only toggles the check mark).
void installOptionButtonAccessibility();

} // namespace common
