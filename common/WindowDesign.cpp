/*
 * Builds both windows from twip designs: a fixed frame, Arial bold fonts, and white backgrounds
 * that start-up later switches to the button face, all centred on the primary screen. fitToScreen
 * runs after the controls are built and moves them into a scrollable canvas when the design
 * exceeds the screen's free area. HoverPointer filters mouse moves on the surfaces it watches and
 * asks UiServices to switch the window's pointer, except while a command is busy.
 */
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
#include <QScrollArea>
#include <QStyle>

namespace common {

namespace {

// A control inside a frame shows the frame's surface, which the style may tint, instead of
// patches of its own.
void paintBackground(QWidget& widget, const QColor& colour)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, colour);
    widget.setPalette(palette);
    // Only a control that is not itself a frame, and whose parent is a frame, leaves its
    // background unfilled; every other widget fills with the colour.
    const bool onFrame = !qobject_cast<QGroupBox*>(&widget) &&
                         qobject_cast<QGroupBox*>(widget.parentWidget()) != nullptr;
    widget.setAutoFillBackground(!onFrame);
}

QScreen* screenOf()
{
    return QGuiApplication::primaryScreen();
}

void centreOnScreen(QWidget& window)
{
    if (const QScreen* screen = screenOf())
        window.move(screen->availableGeometry().center() - window.rect().center());
}

// The window manager's title bar and border lie outside the window and are unknown until it is
// shown: the style's own title bar stands in for them.
QSize frameAllowance(const QWidget& window)
{
    const QStyle* style = window.style();
    const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &window);
    const int titleBar = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    return {2 * border, titleBar + 2 * border};
}

} // namespace

int twips(int value)
{
    // Rounds to the nearest pixel: 1440 twips give 96, and 20 twips give 1.33, which rounds to 1.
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
    // The fixed-size dialog hint together with setFixedSize keeps one fixed border, and leaving
    // out the maximize hint drops the maximize box.
    window.setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint);
    window.setFixedSize(size);
    window.setFont(arialBold(9));
    paintWhite(window);
    centreOnScreen(window);
}

void fitToScreen(QWidget& window)
{
    const QScreen* screen = screenOf();
    if (screen == nullptr)
        return;
    const QSize room = screen->availableGeometry().size() - frameAllowance(window);
    const QSize design = window.size();
    const int bar = window.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &window);
    // A bar for one direction takes room from the other, which may then need a bar too.
    bool across = false;
    bool down = false;
    // Example: a design that is too wide and 10 pixels short of the room's height gets an across
    // bar in the first pass; with a 17-pixel bar, the second pass finds the height 7 over and adds
    // a down bar.
    for (int pass = 0; pass < 2; ++pass) {
        down = design.height() + (across ? bar : 0) > room.height();
        across = design.width() + (down ? bar : 0) > room.width();
    }
    if (!down && !across)
        return;
    // The canvas keeps the design size so the controls keep their twip places, and setWidget hands
    // the canvas to the scroll area.
    auto* canvas = new QWidget;
    canvas->setFixedSize(design);
    for (QWidget* control : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        control->setParent(canvas);
    auto* scroller = new QScrollArea(&window);
    scroller->setObjectName(QStringLiteral("DesignScroller"));
    scroller->setFrameShape(QFrame::NoFrame);
    // Tab walks the controls themselves; the area scrolls to the one that takes the focus.
    scroller->setFocusPolicy(Qt::NoFocus);
    scroller->setWidget(canvas);
    // The window grows by each bar it shows, but never past the room.
    window.setFixedSize(
        QSize(design.width() + (down ? bar : 0), design.height() + (across ? bar : 0))
            .boundedTo(room));
    scroller->setGeometry(window.rect());
    centreOnScreen(window);
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, QRect place)
{
    auto* button = makeControl<QPushButton>(parent, name, place);
    button->setText(caption);
    button->setFont(arialBold(11.25));
    button->setAutoDefault(true);
    return button;
}

void paintWhite(QWidget& widget)
{
    paintBackground(widget, Qt::white);
}

void useButtonFaceColours(QWidget& window)
{
    const QColor buttonFace = window.palette().color(QPalette::Button);
    paintBackground(window, buttonFace);
    // findChildren searches recursively here, so controls inside frames are repainted too.
    for (QWidget* child : window.findChildren<QWidget*>()) {
        if (qobject_cast<QRadioButton*>(child) || qobject_cast<QCheckBox*>(child) ||
            qobject_cast<QGroupBox*>(child) || qobject_cast<QLabel*>(child)) {
            paintBackground(*child, buttonFace);
        }
    }
}

// Parented to the window, so the filter is deleted along with it.
HoverPointer::HoverPointer(QWidget& window, UiServices& ui, std::function<bool()> isBusy)
    : QObject(&window)
    , m_window(window)
    , m_ui(ui)
    , m_isBusy(std::move(isBusy))
{}

void HoverPointer::watch(QWidget* surface)
{
    // Mouse tracking delivers moves with no button pressed, which the filter needs.
    surface->setMouseTracking(true);
    surface->installEventFilter(this);
}

bool HoverPointer::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove && !m_isBusy()) {
        const auto* move = static_cast<QMouseEvent*>(event);
        // The global position is mapped into the window, so childAt finds the deepest control
        // whichever surface received the event.
        const QWidget* under =
            m_window.childAt(m_window.mapFromGlobal(move->globalPosition().toPoint()));
        const bool overButton = qobject_cast<const QPushButton*>(under) != nullptr;
        m_ui.setPointer(&m_window, overButton ? Pointer::Custom : Pointer::Default);
    }
    // The event is never consumed, so the surface still handles its own moves.
    return QObject::eventFilter(watched, event);
}

} // namespace common
