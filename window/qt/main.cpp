#include "app/identity.h"
#include "window/qt/fonts.h"
#include "window/qt/form1.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

// Qt ends a program that finds no display with abort() and a core dump; a desktop
// program should say what is wrong in one line and fail.
bool DisplayMissing()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    return qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
            && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#else
    return false;
#endif
}

QtMessageHandler QtHandler = nullptr;

void StartupMessageHandler(QtMsgType type, const QMessageLogContext &context,
                           const QString &message)
{
    if (type == QtFatalMsg) {
        std::fputs("makimakin: cannot open the window: the display could not be reached\n", stderr);
        std::_Exit(EXIT_FAILURE);
    }
    QtHandler(type, context, message);
}

} // namespace

int main(int argc, char *argv[])
{
    if (DisplayMissing()) {
        std::fputs("makimakin: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are "
                   "not set)\n",
                   stderr);
        return EXIT_FAILURE;
    }

    // The app id on Wayland, so that docks and task switchers find the desktop entry; X11's
    // WM_CLASS stays the executable's name, the entry's StartupWMClass.
    QGuiApplication::setDesktopFileName(QString::fromUtf8(makimakin::identity::AppId));
    QtHandler = qInstallMessageHandler(StartupMessageHandler);
    QApplication app(argc, argv);
    qInstallMessageHandler(QtHandler);

    if (!makimakin::JapaneseFaceInstalled())
        std::fputs(makimakin::NoJapaneseFaceMessage, stderr);

    Form1 form;
    form.show();
    return QApplication::exec();
}
