#pragma once

#include <QPlainTextEdit>

namespace mainwin {

// A multi-line text box whose text reads like a Windows edit control's: lines joined by CR LF,
// every character kept (QPlainTextEdit::toPlainText would turn no-break spaces into blanks).
class TextBox : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit TextBox(QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
};

} // namespace mainwin
