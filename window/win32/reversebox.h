#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace makimakin::win32 {

// The 逆引き box: a modal dialog with the hint, one text field and OK and キャンセル, laid out
// from the shared twips at the form's DPI and in the form's font, centred on the form.
// The field starts with `typed`, selected. Returns what was typed on OK (Return), nothing on
// キャンセル, Escape or the close button.
std::optional<std::string> AskReverseValue(HWND owner, int dpi, HFONT font,
                                           const std::string &typed);

} // namespace makimakin::win32
