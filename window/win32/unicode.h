#pragma once

#include <string>
#include <string_view>

namespace makimakin::win32 {

// The shared texts are UTF-8; the wide-character API takes UTF-16. Each text crosses once,
// where it is handed to or read from a window.
std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view utf16);

} // namespace makimakin::win32
