#pragma once

#include "engine/ProgressBar.h"

#include <QProgressBar>

namespace batch {

// The batch window's progress bar: 0 to 100 with a caption of its own. Values past either end are
// clamped (a long last file moves the bar on from 100). The caption is shown as it is, so a file
// name holding "%p" or "%v" is not taken for a placeholder.
class ProgressBarControl : public QProgressBar, public engine::ProgressBar
{
    Q_OBJECT

public:
    explicit ProgressBarControl(QWidget* parent = nullptr);

    int value() const override { return QProgressBar::value(); }

    void setValue(int value) override;

    QString text() const override { return m_caption; }

    void setText(const QString& text) override;

private:
    QString m_caption;
};

} // namespace batch
