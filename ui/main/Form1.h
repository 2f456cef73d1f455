#pragma once

#include <QWidget>

class QPushButton;

namespace ui {

class TextBox;

// The start-up window: the input box, the result box and the ten push buttons around them.
class Form1 : public QWidget
{
    Q_OBJECT

public:
    explicit Form1(QWidget* parent = nullptr);

    QPushButton* PushButton1 = nullptr;
    QPushButton* PushButton2 = nullptr;
    QPushButton* PushButton3 = nullptr;
    QPushButton* PushButton4 = nullptr;
    QPushButton* PushButton5 = nullptr;
    QPushButton* PushButton6 = nullptr;
    QPushButton* PushButton7 = nullptr;
    QPushButton* PushButton8 = nullptr;
    QPushButton* PushButton9 = nullptr;
    QPushButton* PushButton10 = nullptr;
    TextBox* Text1 = nullptr;
    TextBox* Text2 = nullptr;

private:
    void buildControls();
    void setTabOrder();
};

} // namespace ui
