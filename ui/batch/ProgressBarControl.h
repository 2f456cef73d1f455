#pragma once

#include "engine/ProgressBar.h"
#include "ui/batch/Throttle.h"

#include <QProgressBar>

namespace batchwin {

// The batch window's progress bar: 0 to 100 with a caption of its own. Values past either end are
// clamped (a long last file moves the bar on from 100). The caption is shown as it is, so a file
// name holding "%p" or "%v" is not taken for a placeholder. A run of many small files changes it
// a thousand times a second, so it repaints at most every 50 ms; value() is always the last set.
// It takes the focus by Tab, and tells screen readers its caption as its accessible description,
// with an event at each change.
class ProgressBarControl : public QProgressBar, public engine::ProgressBar
{
    Q_OBJECT

public:
    explicit ProgressBarControl(QWidget* parent = nullptr);

    int value() const override { return m_value; }

    void setValue(int value) override;

    QString text() const override { return m_caption; }

    void setText(const QString& text) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showLatest();

    int m_value = 0;
    QString m_caption;
    Throttle m_repaint;
};

} // namespace batchwin
