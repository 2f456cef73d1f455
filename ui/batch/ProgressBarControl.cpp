#include "ui/batch/ProgressBarControl.h"

#include <algorithm>

namespace batch {

ProgressBarControl::ProgressBarControl(QWidget* parent)
    : QProgressBar(parent)
    , m_repaint(std::chrono::milliseconds(50), [this] { showLatest(); })
{
    setRange(0, 100);
    QProgressBar::setValue(0);
    setTextVisible(true);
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
    QProgressBar::setValue(m_value);
    update();
}

} // namespace batch
