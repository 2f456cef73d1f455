#pragma once

#include "common/ConversionOptions.h"

#include <QDialog>

class QComboBox;

namespace common {

// "Options": one drop-down per conversion option, OK and Cancel. Both windows show this one.
class ConversionOptionsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ConversionOptionsDialog(const ConversionOptions& current, QWidget* parent = nullptr);

    // The choices shown now.
    ConversionOptions options() const;

private:
    QComboBox* m_language = nullptr;
    QComboBox* m_scripts = nullptr;
    QComboBox* m_lineEnds = nullptr;
    QComboBox* m_eightBitText = nullptr;
};

} // namespace common
