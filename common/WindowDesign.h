#pragma once

#include <QFont>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>

class QPushButton;
class QWidget;

namespace common {

class UiServices;

// Both windows are designed in twips: 15 twips make one pixel at 96 dpi; Qt scales for high DPI.
int twips(int value);
QRect twipsRect(int left, int top, int width, int height);

// Arial bold, or the platform's sans-serif where Arial is absent.
QFont arialBold(qreal pointSize);

// How both windows look before start-up: a fixed single border with title, system menu, minimize
// and close boxes but no maximize box, `size` pixels, white, in Arial bold 9, centred on the
// primary screen.
void designFixedWindow(QWidget& window, QSize size);

// A control of either window at its design place, named `name` (its object name).
template <typename Control>
Control* makeControl(QWidget* parent, const char* name, const QRect& place)
{
    auto* control = new Control(parent);
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(place);
    return control;
}

// A push button of either window at its design place: named `name` (its object name), in Arial
// bold 11.25; Return presses it when it has the focus, as Space does.
QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, QRect place);

// Called once the window's controls are built. Where the design does not fit the free area of the
// screen (at a large scale factor), the controls move into a scroll area and the window shrinks to
// fit, title bar included; elsewhere the window stays exactly as designed.
void fitToScreen(QWidget& window);

// Designed white; start-up switches the window to the button-face colour (useButtonFaceColours).
void paintWhite(QWidget& widget);

// Gives the window, and its option buttons, check boxes, frames and labels, the system's
// button-face colour; other controls keep theirs.
void useButtonFaceColours(QWidget& window);

// The pointer rule of both windows: a mouse move over a watched surface shows the custom (hand)
// pointer when a push button lies under it and the default pointer otherwise. The control under
// the pointer decides, not the receiver, since a move a button ignores reaches its parent too.
// Never while `isBusy` says a command is at work: the hourglass belongs to that command.
class HoverPointer : public QObject
{
public:
    HoverPointer(QWidget& window, UiServices& ui, std::function<bool()> isBusy);

    // Mouse moves over `surface`, without a pressed button too, now set the window's pointer.
    void watch(QWidget* surface);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& m_window;
    UiServices& m_ui;
    std::function<bool()> m_isBusy;
};

} // namespace common
