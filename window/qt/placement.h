#pragma once

class QWidget;

namespace makimakin {

// Centres the window, frame included, on the work area of its screen, but never with the top
// or left of its frame outside the work area, where its title bar could not be reached. To be
// called once the window has its size and its native window, before it is shown.
void CentreOnScreen(QWidget *window);

} // namespace makimakin
