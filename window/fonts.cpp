#include "window/fonts.h"

#include <QFont>
#include <QStringList>

namespace makimakin {

namespace {

    const QString GothicFamily = QStringLiteral("ＭＳ Ｐゴシック");

} // namespace

void InstallGothicSubstitutes()
{
    // Proportional Gothic faces first, in the order they are likely to be installed on a
    // Linux desktop; the fixed-pitch ones only as a last resort.
    static const QStringList substitutes{
        QStringLiteral("MS PGothic"),         QStringLiteral("IPAPGothic"),
        QStringLiteral("IPAexGothic"),        QStringLiteral("Noto Sans CJK JP"),
        QStringLiteral("Source Han Sans JP"), QStringLiteral("VL PGothic"),
        QStringLiteral("TakaoPGothic"),       QStringLiteral("IPAGothic"),
    };
    if (QFont::substitutes(GothicFamily) != substitutes) {
        QFont::removeSubstitutions(GothicFamily);
        QFont::insertSubstitutions(GothicFamily, substitutes);
    }
}

QFont GothicFont(double pointSize, bool bold)
{
    QFont font(GothicFamily);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

} // namespace makimakin
