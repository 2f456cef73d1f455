#include "common/WindowDesign.h"

#include "common/UiServices.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

namespace common {

namespace {

// A control inside a frame shows the frame's surface, which the style may tint, instead of
// patches of its own.
void paintBackground(QWidget& widget, const QColor& colour)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, colour);
    widget.setPalette(palette);
    const bool onFrame = !qobject_cast<QGroupBox*>(&widget) &&
                         qobject_cast<QGroupBox*>(widget.parentWidget()) != nullptr;
    widget.setAutoFillBackground(!onFrame);
}

} // namespace

int twips(int value)
{
    return qRound(value / 15.0);
}

QRect twipsRect(int left, int top, int width, int height)
{
    return {twips(left), twips(top), twips(width), twips(height)};
}

QFont arialBold(qreal pointSize)
{
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setBold(true);
    font.setPointSizeF(pointSize);
    return font;
}

void designFixedWindow(QWidget& window, QSize size)
{
    window.setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint);
    window.setFixedSize(size);
    window.setFont(arialBold(9));
    paintWhite(window);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        window.move(screen->availableGeometry().center() - window.rect().center());
    }
}

void paintWhite(QWidget& widget)
{
    paintBackground(widget, Qt::white);
}

void useButtonFaceColours(QWidget& window)
{
    const QColor buttonFace = window.palette().color(QPalette::Button);
    paintBackground(window, buttonFace);
    for (QWidget* child : window.findChildren<QWidget*>()) {
        if (qobject_cast<QRadioButton*>(child) || qobject_cast<QCheckBox*>(child) ||
            qobject_cast<QGroupBox*>(child) || qobject_cast<QLabel*>(child)) {
            paintBackground(*child, buttonFace);
        }
    }
}

HoverPointer::HoverPointer(QWidget& window, UiServices& ui, std::function<bool()> isBusy)
    : QObject(&window)
    , m_window(window)
    , m_ui(ui)
    , m_isBusy(std::move(isBusy))
{}

void HoverPointer::watch(QWidget* surface)
{
    surface->setMouseTracking(true);
    surface->installEventFilter(this);
}

bool HoverPointer::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove && !m_isBusy()) {
        const auto* move = static_cast<QMouseEvent*>(event);
        const QWidget* under =
            m_window.childAt(m_window.mapFromGlobal(move->globalPosition().toPoint()));
        const bool overButton = qobject_cast<const QPushButton*>(under) != nullptr;
        m_ui.setPointer(&m_window, overButton ? Pointer::Custom : Pointer::Default);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace common
