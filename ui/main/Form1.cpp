#include "Form1.h"

#include "TextBox.h"

#include <QFont>
#include <QPushButton>

namespace ui {

namespace {

// Positions are designed in twips: 15 twips make one pixel at 96 dpi; Qt scales for high DPI.
int twips(int value)
{
    return qRound(value / 15.0);
}

QRect twipsRect(int left, int top, int width, int height)
{
    return {twips(left), twips(top), twips(width), twips(height)};
}

QFont arialBold(qreal pointSize)
{
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif); // the platform's sans-serif where Arial is absent
    font.setBold(true);
    font.setPointSizeF(pointSize);
    return font;
}

} // namespace

Form1::Form1(QWidget* parent)
    : QWidget(parent)
{
    buildControls();
    setTabOrder();
}

void Form1::buildControls()
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Form1"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(twips(8040), twips(7845));
    setFont(arialBold(9));
    QPalette surface = palette();
    surface.setColor(QPalette::Window, Qt::white);
    setPalette(surface);
    setAutoFillBackground(true);

    const auto button = [this](const char* name, const QString& caption, QRect place) {
        auto* pushButton = new QPushButton(caption, this);
        pushButton->setObjectName(QString::fromLatin1(name));
        pushButton->setFont(arialBold(11.25));
        pushButton->setGeometry(place);
        return pushButton;
    };
    const auto textBox = [this](const char* name, QRect place) {
        auto* box = new TextBox(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setGeometry(place);
        return box;
    };

    PushButton10 = button("PushButton10",
                          QStringLiteral("Remove Accents From Multiple Text Files"),
                          twipsRect(120, 120, 7800, 405));
    Text1 = textBox("Text1", twipsRect(120, 630, 7800, 2220));
    PushButton4 = button(
        "PushButton4", QStringLiteral("Load Text From Text File"), twipsRect(120, 2950, 3840, 405));
    PushButton9 = button("PushButton9", QStringLiteral("Help"), twipsRect(4080, 2950, 3840, 405));
    PushButton1 =
        button("PushButton1", QStringLiteral("Clear Text"), twipsRect(120, 3460, 3840, 405));
    PushButton8 = button("PushButton8",
                         QStringLiteral("Load Sample/Example Data"),
                         twipsRect(4080, 3460, 3840, 405));
    PushButton2 =
        button("PushButton2", QStringLiteral("Start Conversion"), twipsRect(120, 3970, 7800, 405));
    Text2 = textBox("Text2", twipsRect(120, 4500, 7800, 2220));
    PushButton6 = button("PushButton6",
                         QStringLiteral("Save Results As Text File"),
                         twipsRect(120, 6820, 3840, 405));
    PushButton3 =
        button("PushButton3", QStringLiteral("Print Results"), twipsRect(4080, 6820, 3840, 405));
    PushButton7 = button("PushButton7",
                         QStringLiteral("Copy Results To Clipboard"),
                         twipsRect(120, 7330, 3840, 405));
    PushButton5 =
        button("PushButton5", QStringLiteral("Clear Results"), twipsRect(4080, 7330, 3840, 405));
}

void Form1::setTabOrder()
{
    QWidget* const order[] = {Text1,
                              Text2,
                              PushButton6,
                              PushButton3,
                              PushButton5,
                              PushButton7,
                              PushButton4,
                              PushButton1,
                              PushButton2,
                              PushButton9,
                              PushButton8,
                              PushButton10};
    for (std::size_t i = 1; i < std::size(order); ++i) {
        QWidget::setTabOrder(order[i - 1], order[i]);
    }
}

} // namespace ui
