#pragma once

#include "core/evaluation.h"

#include <windows.h>

#include <optional>

// The 写真 box: a photo of the part, three taps on its marks, and OK. Photos come from the
// file chooser (写真を選ぶ…), the clipboard (Ctrl+V: PNG, a bitmap or a copied file) or a
// dropped file, decoded by GDI+, turned upright by their EXIF orientation and scaled to the
// reading's size; what cannot be read gets a box titled 写真 and changes nothing.
namespace makimakin::win32 {

// The three colours after OK; none after キャンセル or Escape.
std::optional<BandSelection> AskPhotoColours(HWND owner, int dpi, HFONT font);

} // namespace makimakin::win32
