#pragma once

#include <QString>

class QWidget;

namespace mainwin {

// The window skin: a Qt style sheet file that, once loaded, is applied to a window.
class SkinFramework
{
public:
    // Reads the style sheet. Raises common::AppError when the file cannot be read.
    void loadSkin(const QString& path);

    // Gives the window (and so its controls) the loaded style sheet.
    void applyWindow(QWidget& window) const;

private:
    QString m_styleSheet;
};

} // namespace mainwin
