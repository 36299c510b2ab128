// Starts Qt with the arguments given and prints, a line each, those it leaves for the program:
// what Qt itself takes of a command line, asked of the Qt the program is built with.
#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    const QApplication app(argc, argv);
    for (int i = 1; i < argc; ++i)
        std::printf("%s\n", argv[i]);
    return 0;
}
