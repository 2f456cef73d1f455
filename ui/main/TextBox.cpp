#include "ui/main/TextBox.h"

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
    return raw.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
}

void TextBox::setText(const QString& text)
{
    setPlainText(text);
}

} // namespace mainwin
