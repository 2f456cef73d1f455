#include "ProgressBarControl.h"

#include <algorithm>

namespace batch {

ProgressBarControl::ProgressBarControl(QWidget* parent)
    : QProgressBar(parent)
{
    setRange(0, 100);
    QProgressBar::setValue(0);
    setTextVisible(true);
}

// QProgressBar ignores a value outside its range instead of showing the nearest end.
void ProgressBarControl::setValue(int value)
{
    QProgressBar::setValue(std::clamp(value, minimum(), maximum()));
}

void ProgressBarControl::setText(const QString& text)
{
    m_caption = text;
    update();
}

} // namespace batch
