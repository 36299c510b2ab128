// The reference for the start-up benchmark: the least a Qt program does that shows
// Japanese text. One window of the program's size (given as WIDTHxHEIGHT) with one label,
// the program's instruction line, in the Japanese face that the program's font resolves to.

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);

    int width = 0;
    int height = 0;
    if (argc != 2 || std::sscanf(argv[1], "%dx%d", &width, &height) != 2) {
        std::fputs("usage: startup_reference WIDTHxHEIGHT\n", stderr);
        return 1;
    }

    QWidget window;
    window.resize(width, height);
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPointSizeF(8.25);
    auto *label = new QLabel(
            QStringLiteral("下のコンボボックスより色を選択して、「計算」を押して下さい。"),
            &window);
    label->setFont(font);
    label->setWordWrap(true);
    label->setGeometry(8, 8, 161, 25);
    window.show();
    return QApplication::exec();
}
