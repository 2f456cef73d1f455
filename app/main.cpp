#include "resources/ProgramIcon.h"
#include "ui/main/Form1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setWindowIcon(resources::ProgramIcon());
    ui::Form1 form1;
    form1.show();
    return app.exec();
}
