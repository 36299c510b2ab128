#include "app/identity.h"
#include "window/qt/commandline.h"
#include "window/qt/fonts.h"
#include "window/qt/form1.h"
#include "window/qt/platform.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

// Qt ends a program that finds no display with abort() and a core dump; a desktop
// program should say what is wrong in one line and fail.
// A platform the user names (offscreen, vnc, ...) may need no display at all, and an X
// display may be named by -display: Qt is left to judge them.
bool DisplayMissing(int argc, const char *const *argv)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    return qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")
            && !makimakin::QtOptionGiven(argc, argv, "platform")
            && !makimakin::QtOptionGiven(argc, argv, "display")
            && qEnvironmentVariableIsEmpty("DISPLAY")
            && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#else
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    return false;
#endif
}

QtMessageHandler QtHandler = nullptr;
bool DisplayUnreachable = false;

// Whether Qt's message says that the display server could not be connected to.
bool SaysDisplayUnreachable(const QMessageLogContext &context, const QString &message)
{
    const QLatin1String category(context.category != nullptr ? context.category : "");
    return (category == QLatin1String("qt.qpa.xcb")
            && message.contains(QLatin1String("could not connect to display")))
            || message.startsWith(QLatin1String("Failed to create wl_display"));
}

void StartupMessageHandler(QtMsgType type, const QMessageLogContext &context,
                           const QString &message)
{
    if (type != QtFatalMsg) {
        DisplayUnreachable = DisplayUnreachable || SaysDisplayUnreachable(context, message);
        QtHandler(type, context, message);
        return;
    }
    // Only a cause Qt has named is named here; otherwise Qt's own words are all there is.
    if (DisplayUnreachable)
        std::fputs("makimakin: cannot open the window: the display could not be reached\n", stderr);
    else
        QtHandler(QtCriticalMsg, context, message);
    std::_Exit(EXIT_FAILURE);
}

// What the program answers to the command line instead of opening its window; none where it
// opens it.
std::optional<int> Answer(const makimakin::CommandLine &commandLine)
{
    switch (commandLine.action) {
    case makimakin::CommandLine::Action::ShowHelp:
        std::fputs(makimakin::HelpText().c_str(), stdout);
        return EXIT_SUCCESS;
    case makimakin::CommandLine::Action::ShowVersion:
        std::fputs(makimakin::VersionText().c_str(), stdout);
        return EXIT_SUCCESS;
    case makimakin::CommandLine::Action::Refuse:
        std::fprintf(stderr, "%s\n", commandLine.error.c_str());
        return 2; // a usage error, as other command-line programs report it
    case makimakin::CommandLine::Action::OpenWindow:
        break;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char *argv[])
{
    // Answered before anything graphical starts, so that they work with no display, no
    // fonts and no session bus. An option missing from the program's list of Qt's is left for
    // Qt where Qt can start: a later Qt may take it, and what Qt leaves is read again below.
    const makimakin::CommandLine commandLine = makimakin::ParseCommandLine(argc, argv);
    const bool displayMissing = DisplayMissing(argc, argv);
    if (!commandLine.unlisted || displayMissing) {
        if (const auto answer = Answer(commandLine))
            return *answer;
    }

    if (displayMissing) {
        std::fputs("makimakin: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are "
                   "not set)\n",
                   stderr);
        return EXIT_FAILURE;
    }

    // The app id on Wayland, so that docks and task switchers find the desktop entry; X11's
    // WM_CLASS stays the executable's name, the entry's StartupWMClass.
    QGuiApplication::setDesktopFileName(QString::fromUtf8(makimakin::identity::AppId));
    makimakin::PreferDesktopTitleBar(argc, argv);
    QtHandler = qInstallMessageHandler(StartupMessageHandler);
    QApplication app(argc, argv);
    qInstallMessageHandler(QtHandler);
    // Qt has taken its own options out of the arguments, and what it left is read again: an
    // option it did not take is refused now (X11's own stay unread on another platform).
    if (const auto answer = Answer(makimakin::ParseCommandLine(argc, argv)))
        return *answer;

    if (!makimakin::JapaneseFaceInstalled())
        std::fputs(makimakin::NoJapaneseFaceMessage, stderr);

    Form1 form;
    form.show();
    return QApplication::exec();
}
