#pragma once

#include <QPlainTextEdit>

namespace mainwin {

// A multi-line text box whose text reads like a Windows edit control's: lines joined by the line
// end of the text it was given (CR LF for typed text), every character kept
// (QPlainTextEdit::toPlainText would turn no-break spaces into blanks).
class TextBox : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit TextBox(QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);

    // The first line end of the text last set (CR LF, LF or CR); CR LF when it had none. A result
    // with LF line ends is saved, copied and converted again with LF.
    QString lineEnd() const { return m_lineEnd; }

private:
    QString m_lineEnd = QStringLiteral("\r\n");
};

} // namespace mainwin
