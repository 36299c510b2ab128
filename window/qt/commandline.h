#pragma once

#include <string>

namespace makimakin {

// What the command line asks for. The program has no options of its own beyond --help and
// --version; Qt's own options (-platform, -display, ...) are recognised so that they pass
// through to Qt, and anything else is refused.
struct CommandLine
{
    enum class Action { OpenWindow, ShowHelp, ShowVersion, Refuse };
    Action action = Action::OpenWindow;
    // For Refuse: the one line that says what was wrong.
    std::string error;
};

// Reads the arguments as given to main(), before any application object exists.
CommandLine ParseCommandLine(int argc, const char *const *argv);

// What --help and --version print, each ending in a line feed.
std::string HelpText();
std::string VersionText();

} // namespace makimakin
