#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QLabel placeholder(QStringLiteral("Quillstrip is being built: its windows arrive soon."));
    placeholder.setMargin(24);
    placeholder.show();
    return app.exec();
}
