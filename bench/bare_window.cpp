// zorvath2-bare-window: the yardstick of the start-up benchmark. A plain Qt
// window centred on the screen, showing one picture at its own size.
//
//   zorvath2-bare-window <picture>

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    QLabel window;
    window.setPixmap(QPixmap(QString::fromLocal8Bit(argv[1])));
    window.adjustSize();
    window.move(window.screen()->geometry().center() - window.rect().center());
    window.show();
    return QApplication::exec();
}
