#include "ui/batch/ProgressBarControl.h"

#include <QStyleOptionFocusRect>
#include <QStyleOptionProgressBar>
#include <QStylePainter>

#include <algorithm>

namespace batchwin {

ProgressBarControl::ProgressBarControl(QWidget* parent)
    : QProgressBar(parent)
    , m_repaint(std::chrono::milliseconds(50), [this] { showLatest(); })
{
    setRange(0, 100);
    QProgressBar::setValue(0);
    setTextVisible(true);
    setFocusPolicy(Qt::TabFocus);
}

// QProgressBar ignores a value outside its range instead of showing the nearest end.
void ProgressBarControl::setValue(int value)
{
    m_value = std::clamp(value, minimum(), maximum());
    m_repaint.request();
}

void ProgressBarControl::setText(const QString& text)
{
    m_caption = text;
    m_repaint.request();
}

void ProgressBarControl::showLatest()
{
    // QProgressBar paints a new value at once; held back, value and caption share one paint.
    setUpdatesEnabled(false);
    QProgressBar::setValue(m_value);
    setUpdatesEnabled(true);
    if (accessibleDescription() != m_caption)
        setAccessibleDescription(m_caption);
    update();
}

// The style draws no focus mark on a progress bar; a keyboard user must see where Tab went.
// A long caption loses its middle instead of wrapping inside the bar.
void ProgressBarControl::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionProgressBar bar;
    initStyleOption(&bar);
    constexpr int Margin = 8;
    bar.text = fontMetrics().elidedText(m_caption, Qt::ElideMiddle, width() - 2 * Margin);
    painter.drawControl(QStyle::CE_ProgressBar, bar);
    if (!hasFocus())
        return;
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = rect().adjusted(2, 2, -2, -2);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
}

} // namespace batchwin
