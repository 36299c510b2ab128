#pragma once

#include <string>
#include <vector>

namespace makimakin {

// What the command line asks for. The program has no options of its own beyond --help and
// --version; Qt's own options (-platform, -display, ...) pass through to Qt, and anything else
// is refused.
struct CommandLine
{
    enum class Action { OpenWindow, ShowHelp, ShowVersion, Refuse };
    Action action = Action::OpenWindow;
    // For Refuse: the one line that says what was wrong.
    std::string error;
    // For Refuse: the fault is an option missing from the program's list of Qt's, which the Qt
    // it runs with may still take.
    bool unlisted = false;
};

// Reads the arguments as given to main(): before the application object exists, against the
// program's list of Qt's options; and again after Qt has taken its own, for what is left.
CommandLine ParseCommandLine(int argc, const char *const *argv);

// The Qt options the program lets through, as the list has them: for a test against the Qt in
// use.
struct ListedQtOption
{
    std::string name;
    bool takesValue = false;
    bool joinable = false; // also read joined to its value ("-style=fusion")
};
std::vector<ListedQtOption> ListedQtOptions();

// What --help and --version print, each ending in a line feed.
std::string HelpText();
std::string VersionText();

} // namespace makimakin
