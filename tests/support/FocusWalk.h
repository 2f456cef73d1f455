#pragma once

#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace testsupport {

// The object names the focus visits from the focused widget on, pressing Tab (or Shift+Tab)
// steps - 1 times; a backward walk is given in forward order, so both compare to one list.
inline QStringList focusWalk(qsizetype steps, bool backward = false)
{
    QStringList visited{QApplication::focusWidget()->objectName()};
    for (qsizetype i = 1; i < steps; ++i) {
        if (backward) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            visited.prepend(QApplication::focusWidget()->objectName());
        } else {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
    }
    return visited;
}

} // namespace testsupport
