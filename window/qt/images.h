#pragma once

class QPixmap;

namespace makimakin {

// The component drawing and the window icon, from the XPM images compiled into the program.
// They never go through QImageReader, which would first load every installed image-format
// plugin (GIF, ICO, JPEG, ...) to ask whether it reads XPM, which costs the start-up more
// than the decoding itself.
QPixmap InductorDrawing();
QPixmap WindowIconImage();

} // namespace makimakin
