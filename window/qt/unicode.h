#pragma once

#include <QString>

#include <string_view>

namespace makimakin {

// The shared texts are UTF-8; Qt holds UTF-16.
inline QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace makimakin
