/*
 * Paints a window with the palette's Button colour as its Window background, and does the same for
 * its radio buttons, check boxes, group boxes and labels; every other child keeps its own colour.
 */
#include "ButtonFaceColours.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

namespace mainwin {

namespace {

void paintBackground(QWidget& widget, const QColor& colour)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, colour);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

} // namespace

void UseButtonFaceColours(QWidget& window)
{
    const QColor buttonFace = window.palette().color(QPalette::Button);
    paintBackground(window, buttonFace);
    // findChildren searches all descendants, so a label inside a group box is painted as well.
    for (QWidget* child : window.findChildren<QWidget*>()) {
        if (qobject_cast<QRadioButton*>(child) || qobject_cast<QCheckBox*>(child) ||
            qobject_cast<QGroupBox*>(child) || qobject_cast<QLabel*>(child)) {
            paintBackground(*child, buttonFace);
        }
    }
}

} // namespace mainwin
