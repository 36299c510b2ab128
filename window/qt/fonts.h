#pragma once

class QFont;

namespace makimakin {

// Makes the form's Japanese Gothic face resolve to a proportional Japanese Gothic face
// that is installed, instead of to whatever fontconfig makes of an unknown name
// (a Latin face, with a fixed-pitch Japanese one for the kanji). Idempotent.
void InstallGothicSubstitutes();

// The form's default face at the given size; `InstallGothicSubstitutes` must have run.
QFont GothicFont(double pointSize, bool bold = false);

} // namespace makimakin
