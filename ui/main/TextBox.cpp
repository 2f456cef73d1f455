#include "ui/main/TextBox.h"

#include <QTextDocument>

namespace mainwin {

TextBox::TextBox(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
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
