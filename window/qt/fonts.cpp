#include "window/qt/fonts.h"

#include "window/layout.h"
#include "window/qt/unicode.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QStringList>

#include <algorithm>

namespace makimakin {

namespace {

const QString GothicFamily = FromUtf8(layout::GothicFamily);

// Proportional Gothic faces first, in the order they are likely to be installed on a
// Linux desktop; the fixed-pitch ones only as a last resort.
const QStringList &GothicSubstitutes()
{
    static const QStringList substitutes{
        QStringLiteral("MS PGothic"),         QStringLiteral("IPAPGothic"),
        QStringLiteral("IPAexGothic"),        QStringLiteral("Noto Sans CJK JP"),
        QStringLiteral("Source Han Sans JP"), QStringLiteral("VL PGothic"),
        QStringLiteral("TakaoPGothic"),       QStringLiteral("IPAGothic"),
    };
    return substitutes;
}

// Looked up once, in the list of installed families: QFontDatabase::hasFamily would ask
// fontconfig to resolve each name as an alias, which costs more than the whole list.
bool GothicSubstituteInstalled()
{
    static const bool installed = [] {
        const QStringList installedFamilies = QFontDatabase::families();
        return std::any_of(installedFamilies.begin(), installedFamilies.end(),
                           [](const QString &installedFamily) {
                               // A family from several foundries is listed "name [foundry]".
                               const QString family
                                       = installedFamily.section(QStringLiteral(" ["), 0, 0);
                               return GothicSubstitutes().contains(family);
                           });
    }();
    return installed;
}

} // namespace

void InstallGothicSubstitutes()
{
    if (QFont::substitutes(GothicFamily) != GothicSubstitutes()) {
        QFont::removeSubstitutions(GothicFamily);
        QFont::insertSubstitutions(GothicFamily, GothicSubstitutes());
    }
}

QFont GothicFont(double pointSize, bool bold)
{
    QFont font(GothicFamily);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    // Each of these faces has every glyph the program shows, so when one is installed Qt
    // need not line up other faces for glyphs it might lack; lining them up searches every
    // installed font through fontconfig, and was the costliest step of the start-up.
    if (GothicSubstituteInstalled())
        font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

QFont FontCovering(const QFont &font, const QString &text)
{
    if ((font.styleStrategy() & QFont::NoFontMerging) == 0)
        return font;
    const QFontMetrics metrics(font);
    for (const char32_t character : text.toUcs4()) {
        if (!metrics.inFontUcs4(character)) {
            QFont merging = font;
            merging.setStyleStrategy(
                    QFont::StyleStrategy(font.styleStrategy() & ~QFont::NoFontMerging));
            return merging;
        }
    }
    return font;
}

QFont FormFont(const QString &text, QSize box)
{
    QLabel probe(text);
    probe.setWordWrap(true);
    probe.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The smallest size is taken even where the text does not fit: smaller would be unreadable.
    double pointSize = layout::FormFontPointSize;
    for (; pointSize > layout::SmallestFormFontPointSize; pointSize -= layout::FormFontPointStep) {
        probe.setFont(GothicFont(pointSize));
        if (probe.heightForWidth(box.width()) <= box.height())
            break;
    }
    return GothicFont(std::max(pointSize, layout::SmallestFormFontPointSize));
}

bool JapaneseFaceInstalled()
{
    // The faces the form maps to are Japanese and are looked up anyway; asking for every
    // Japanese face needs the coverage of every installed font, so that is left to machines
    // with none of them.
    return GothicSubstituteInstalled()
            || !QFontDatabase::families(QFontDatabase::Japanese).isEmpty();
}

} // namespace makimakin
