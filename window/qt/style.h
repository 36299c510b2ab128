#pragma once

namespace makimakin {

// Wraps the application's style, whatever the desktop chose, for two things. The icons of a
// menu bar's or tool bar's extension button are loaded only when such a button is first drawn.
// Every menu bar makes that button, hidden until its items overflow, and the style's icon
// for it is image files whose loading reads every image-format and icon-engine plugin
// installed: a few milliseconds and a few libraries at start, for a button this window
// never shows while its one line of commands fits. And the menu-bar command that the keyboard
// is on (after Alt, or Alt and an arrow) is highlighted, as on Windows: some styles (Fusion)
// highlight an item only while its menu is open, and these commands open none, so the
// keyboard's place went unseen. Everything else is the style's own. Does nothing when it
// has already been done.
void InstallFormStyle();

} // namespace makimakin
