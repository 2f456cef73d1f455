#include "ui/main/TextBox.h"

#include <QRegularExpression>
#include <QTextDocument>

namespace mainwin {

TextBox::TextBox(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab walks the window as in the other controls; a tab character can still be pasted.
    setTabChangesFocus(true);
}

QString TextBox::text() const
{
    QString raw = document()->toRawText();
    return raw.replace(QChar::ParagraphSeparator, m_lineEnd);
}

void TextBox::setText(const QString& text)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    const QRegularExpressionMatch first = lineEnd.match(text);
    m_lineEnd = first.hasMatch() ? first.captured() : QStringLiteral("\r\n");
    setPlainText(text);
}

} // namespace mainwin
