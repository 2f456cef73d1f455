#pragma once

#include <QFont>
#include <QRect>

class QWidget;

namespace common {

// Both windows are designed in twips: 15 twips make one pixel at 96 dpi; Qt scales for high DPI.
int twips(int value);
QRect twipsRect(int left, int top, int width, int height);

// Arial bold, or the platform's sans-serif where Arial is absent.
QFont arialBold(qreal pointSize);

// Gives the window, and its option buttons, check boxes, frames and labels, the system's
// button-face colour; other controls keep theirs.
void UseButtonFaceColours(QWidget& window);

} // namespace common
