#include "window/qt/commandline.h"

#include "app/identity.h"

#include <QCommandLineParser>
#include <QStringList>

#include <algorithm>
#include <array>
#include <string_view>

namespace makimakin {

namespace {

struct QtOption
{
    std::string_view name;
    std::string_view value; // empty for an option that takes none
    // What --help says of it; empty for one it only names.
    std::string_view help;
    // Whether --help names it at all: Qt takes some that are seldom given by hand.
    bool named = true;
    // Whether Qt also reads it joined to its value ("-style=fusion").
    bool joinable = false;
};

// The options QGuiApplication and QApplication take themselves and remove from the
// arguments; they pass through to Qt untouched.
constexpr std::array QtOptions{
    QtOption{ "platform", "NAME[:OPTIONS]", "the platform: xcb, wayland, offscreen, vnc, ..." },
    QtOption{ "display", "DISPLAY", "the X display to use" },
    QtOption{ "style", "STYLE", "the widget style", true, true },
    QtOption{ "reverse", "", "lay the window out from right to left" },
    QtOption{ "platformpluginpath", "PATH", "" },
    QtOption{ "platformtheme", "THEME", "" },
    QtOption{ "plugin", "PLUGIN", "" },
    QtOption{ "qwindowgeometry", "GEOMETRY", "" },
    QtOption{ "qwindowicon", "ICON", "" },
    QtOption{ "qwindowtitle", "TITLE", "" },
    QtOption{ "session", "SESSION", "" },
    QtOption{ "geometry", "GEOMETRY", "" },
    QtOption{ "stylesheet", "FILE", "", true, true },
    QtOption{ "widgetcount", "", "" },
    QtOption{ "title", "TITLE", "", false },
    QtOption{ "icon", "ICON", "", false },
    QtOption{ "name", "NAME", "", false },
    QtOption{ "visual", "VISUAL", "", false },
    QtOption{ "qmljsdebugger", "PORT", "", false, true },
    QtOption{ "testability", "", "", false },
    QtOption{ "nograb", "", "", false },
    QtOption{ "dograb", "", "", false },
};

QString Latin1(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// An option's name as written, without its dashes.
QString WithoutDashes(QString written)
{
    while (written.startsWith(u'-'))
        written.remove(0, 1);
    return written;
}

// The argument as the user wrote it that carries the option of this name.
QString AsWritten(const QStringList &arguments, const QString &name)
{
    const auto found
            = std::find_if(arguments.begin(), arguments.end(), [&name](const QString &argument) {
                  return WithoutDashes(argument).section(u'=', 0, 0) == name;
              });
    return found != arguments.end() ? *found : name;
}

// Qt reads most of its options only as two words: "-platform=vnc" would pass the parser and
// then be ignored by Qt. What to say of the first such argument; empty where there is none.
QString JoinedToItsValue(const QStringList &arguments)
{
    for (const QString &argument : arguments.mid(1)) {
        if (argument == QLatin1String("--"))
            break;
        const qsizetype equals = argument.indexOf(u'=');
        if (!argument.startsWith(u'-') || equals < 0)
            continue;
        const QString written = argument.left(equals);
        const QString name = WithoutDashes(written);
        const bool twoWordsOnly = std::any_of(
                QtOptions.begin(), QtOptions.end(), [&name](const QtOption &option) {
                    return !option.value.empty() && !option.joinable && Latin1(option.name) == name;
                });
        if (twoWordsOnly)
            return QStringLiteral("write '%1 %2', not '%3'")
                    .arg(written, argument.mid(equals + 1), argument);
    }
    return {};
}

} // namespace

CommandLine ParseCommandLine(int argc, const char *const *argv)
{
    // Started from a menu or a file manager: nothing to read, and nothing of the parser is
    // loaded into memory.
    if (argc <= 1)
        return {};

    QStringList arguments;
    arguments.reserve(argc);
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));

    QCommandLineParser parser;
    // Qt's options are written with one dash (-platform), as X programs' always were.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{ QStringLiteral("h"), QStringLiteral("help") });
    const QCommandLineOption version(QStringList{ QStringLiteral("v"), QStringLiteral("version") });
    parser.addOption(help);
    parser.addOption(version);
    for (const QtOption &option : QtOptions) {
        parser.addOption(option.value.empty() ? QCommandLineOption(Latin1(option.name))
                                              : QCommandLineOption(Latin1(option.name), QString(),
                                                                   Latin1(option.value)));
    }

    const auto refuse = [](const QString &line) {
        const QString executable = QString::fromLatin1(identity::Executable);
        return CommandLine{
            CommandLine::Action::Refuse,
            QStringLiteral("%1: %2; see '%1 --help'").arg(executable, line).toStdString()
        };
    };

    if (const QString joined = JoinedToItsValue(arguments); !joined.isEmpty())
        return refuse(joined);

    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            CommandLine refused
                    = refuse(QStringLiteral("unknown option '%1'")
                                     .arg(AsWritten(arguments.mid(1), unknown.constFirst())));
            refused.unlisted = true;
            return refused;
        }
        // Qt's sentence, as one clause of the line.
        QString error = parser.errorText();
        if (error.endsWith(u'.'))
            error.chop(1);
        if (!error.isEmpty())
            error[0] = error[0].toLower();
        return refuse(error);
    }
    if (parser.isSet(help))
        return { CommandLine::Action::ShowHelp, {} };
    if (parser.isSet(version))
        return { CommandLine::Action::ShowVersion, {} };
    if (!parser.positionalArguments().isEmpty()) {
        return refuse(QStringLiteral("unexpected argument '%1'")
                              .arg(parser.positionalArguments().constFirst()));
    }
    return {};
}

std::vector<ListedQtOption> ListedQtOptions()
{
    std::vector<ListedQtOption> listed(QtOptions.size());
    std::transform(QtOptions.begin(), QtOptions.end(), listed.begin(), [](const QtOption &option) {
        return ListedQtOption{ std::string(option.name), !option.value.empty(), option.joinable };
    });
    return listed;
}

std::string HelpText()
{
    const std::string executable = identity::Executable;
    std::string text = "Usage: " + executable + " [Qt-option ...]\n" + "       " + executable
            + " --help | --version\n\n" + identity::Name + ": " + identity::Description + "\n"
            + "Pick the colours of a colour-dot inductor's three dots on the drawing and press\n"
              "the button: the window states the inductance.\n\n"
              "Options:\n"
              "  -h, --help      print this help and exit\n"
              "  -v, --version   print the version and exit\n\n"
              "Qt's own options are passed to Qt as given, among them:\n";
    std::string others = "  and";
    std::size_t lineStart = 0;
    for (const QtOption &option : QtOptions) {
        if (!option.help.empty()) {
            std::string left = "  -";
            left += option.name;
            if (!option.value.empty())
                left.append(" ").append(option.value);
            left.resize(std::max<std::size_t>(left.size() + 2, 28), ' ');
            text.append(left).append(option.help).append("\n");
        } else if (option.named) {
            std::string word = " -";
            word.append(option.name).append(",");
            if (others.size() - lineStart + word.size() > 78) {
                others += "\n ";
                lineStart = others.size() - 1;
            }
            others += word;
        }
    }
    others.back() = '.';
    text += others + "\n\n";
    text += "See " + executable + "(1) for the keyboard and more.\n";
    return text;
}

std::string VersionText()
{
    return std::string(identity::Executable) + " " + identity::FileVersion + "\n";
}

} // namespace makimakin
