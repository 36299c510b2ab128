#include "window/images.h"

#include <QPixmap>

// XPM is C source: each file declares a static array of strings.
#include "app/images/inductor.xpm"
#include "app/images/makimakin.xpm"

namespace makimakin {

QPixmap InductorDrawing()
{
    return QPixmap(inductor_xpm);
}

QPixmap WindowIconImage()
{
    return QPixmap(makimakin_xpm);
}

} // namespace makimakin
