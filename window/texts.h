#pragma once

#include "app/identity.h"

#include <string>
#include <string_view>

// Every text the form and its message boxes show, and what screen readers are told, in
// UTF-8, for every front end. The message boxes separate their two lines by a lone
// carriage return.
namespace makimakin::texts {

inline constexpr std::string_view Instruction
        = "下のコンボボックスより色を選択して、「計算」を押して下さい。";
// "ﾊﾞｰｼﾞｮﾝ情報", in half-width katakana.
inline constexpr std::string_view VerCaption = "ﾊﾞｰｼﾞｮﾝ情報";
inline constexpr std::string_view CalculateCaption = "計算";

inline constexpr std::string_view MissingSelectionTitle = "こんちは。";
inline constexpr std::string_view MissingSelectionText
        = "こんちは。（＾＾）\r未選択の色があります。すべての色を選択して下さい。";
inline constexpr std::string_view AboutTitle = "ばーじょん情報";
inline constexpr std::string_view AboutAuthorLine = "Ｂｙ　まきまきん製作者一同";

inline std::string AboutText()
{
    return std::string(identity::Name) + ' ' + identity::VersionLine + '\r'
            + std::string(AboutAuthorLine);
}

// For screen readers.
inline constexpr std::string_view Combo1Name = "1番目の印の色（第1数字）";
inline constexpr std::string_view Combo2Name = "2番目の印の色（第2数字）";
inline constexpr std::string_view Combo3Name = "3番目の印の色（乗数）";
inline constexpr std::string_view Combo1Description = "図の上辺、左の印の色を選びます。";
inline constexpr std::string_view Combo2Description = "図の上辺、右の印の色を選びます。";
inline constexpr std::string_view Combo3Description = "図の右辺の印の色を選びます。";
inline constexpr std::string_view Picture1Name = "コイルの図";
inline constexpr std::string_view Picture1Description
        = "カラーコードの3つの印と、それぞれの色を選ぶリストがあります。";
inline constexpr std::string_view Command1Description = "選んだ色からインダクタンスを計算します。";
// What a list says of itself while no colour is chosen in it.
inline constexpr std::string_view NoColourChosen = "未選択";
inline constexpr std::string_view ResultFieldName = "計算結果";
// The result field's name once it shows a result: the name, this separator, the result.
inline constexpr std::string_view ResultNameSeparator = "：";

} // namespace makimakin::texts
