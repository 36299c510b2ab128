#pragma once

#include <string_view>
#include <vector>

namespace makimakin {

// Whether a Wayland compositor that announces these globals draws the title bars of its
// windows (server-side decorations, as KDE's KWin does); Qt asks for them through
// xdg-decoration, and without them it draws a title bar of its own.
bool CompositorDecorates(const std::vector<std::string_view> &globals);

// Whether the command line gives the Qt option of this name with a value (-platform NAME,
// --display :1).
bool QtOptionGiven(int argc, const char *const *argv, std::string_view name);

// To be called before the application object exists. On a Wayland session whose compositor
// draws no title bars (GNOME's mutter) Qt would draw its own plain bar, which has no room for
// the title at this window's width; where an X server is at hand too (XWayland), the window
// is opened through it instead, and the desktop draws its own title bar. A platform the user
// chose (QT_QPA_PLATFORM, -platform) is always kept.
void PreferDesktopTitleBar(int argc, const char *const *argv);

} // namespace makimakin
