#pragma once

#include <QSize>

class QMenuBar;
class QWidget;

namespace makimakin {

// Sizes the window so that its client area has the given size below the menu bar, and keeps
// it so when the menu bar's height changes: a desktop may change the font or the style after
// start. On Wayland the size is also the window's minimum and maximum size, which is what
// keeps compositors from maximising it: the protocol has no hint against maximising. Where a
// compositor maximises it all the same, the window asks at once to be back in its size.
void KeepClientArea(QWidget *window, QMenuBar *menuBar, QSize clientSize);

} // namespace makimakin
