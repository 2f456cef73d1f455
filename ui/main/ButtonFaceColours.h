#pragma once

class QWidget;

namespace mainwin {

// Gives the window, and its option buttons, check boxes, frames and labels, the system's
// button-face colour; other controls keep theirs.
void UseButtonFaceColours(QWidget& window);

} // namespace mainwin
