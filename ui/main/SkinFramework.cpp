#include "ui/main/SkinFramework.h"

#include "common/FileHelpers.h"

#include <QFileInfo>
#include <QWidget>

namespace mainwin {

void SkinFramework::loadSkin(const QString& path)
{
    // ReadTextFile stands a 0-byte file in for the words "empty file"; a skin of nothing is none.
    m_styleSheet = QFileInfo(path).size() == 0 ? QString() : common::ReadTextFile(path);
}

void SkinFramework::applyWindow(QWidget& window) const
{
    window.setStyleSheet(m_styleSheet);
}

} // namespace mainwin
