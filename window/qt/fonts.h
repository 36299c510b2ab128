#pragma once

class QFont;
class QSize;
class QString;

namespace makimakin {

// Makes the form's Japanese Gothic face resolve to a proportional Japanese Gothic face
// that is installed, instead of to whatever fontconfig makes of an unknown name
// (a Latin face, with a fixed-pitch Japanese one for the kanji). Idempotent.
void InstallGothicSubstitutes();

// The form's default face at the given size; `InstallGothicSubstitutes` must have run.
QFont GothicFont(double pointSize, bool bold = false);

// `font`, or where its face lacks a character of `text` (another locale's separators, say),
// `font` allowed to take that character from another face; the rest keeps its own face.
QFont FontCovering(const QFont &font, const QString &text);

// The form's own font: the Gothic face at the largest size from the form's size down to the
// smallest legible one at which `text`, wrapped as the instruction label wraps it, fits into
// `box`. Japanese faces differ much in their line height and width, so the size is chosen
// for the face that actually resolved.
QFont FormFont(const QString &text, QSize box);

// Whether any installed face covers Japanese; without one every Japanese text shows as
// boxes.
bool JapaneseFaceInstalled();

// What to tell the user when `JapaneseFaceInstalled` is false, one line for stderr.
inline constexpr const char *NoJapaneseFaceMessage
        = "makimakin: no Japanese font is installed, so the window's texts show as empty "
          "boxes; install one, e.g. the package fonts-ipafont-gothic or fonts-noto-cjk\n";

} // namespace makimakin
