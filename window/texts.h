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

// 逆引き: from a value to its colours. The same caption names the command and its box.
inline constexpr std::string_view ReverseCaption = "逆引き";
inline constexpr std::string_view ReverseHint = "例：47（μＨ）、4.7μ、4R7、2.2m、470n";
inline constexpr std::string_view ReverseFieldName = "インダクタンスの値";
inline constexpr std::string_view OkCaption = "OK";
inline constexpr std::string_view CancelCaption = "キャンセル";
// The first line of the box for a value the marks cannot state; the second names the
// nearest values they can, as the result field writes them, joined by the separator.
inline constexpr std::string_view NotStatableLine = "3つの印では表せない値です。";
inline constexpr std::string_view NearestLead = "近い値：";
inline constexpr std::string_view NearestSeparator = "、";
// The box for text that is not a value; its second line is the hint.
inline constexpr std::string_view UnreadableLine = "数値と単位を入力して下さい。";

// 写真: the marks' colours read from a photo of the part. The same caption names the command
// and its box.
inline constexpr std::string_view PhotoCaption = "写真";
inline constexpr std::string_view ChoosePhotoCaption = "写真を選ぶ…";
// The file chooser's two kinds of file.
inline constexpr std::string_view PhotoFiles = "写真";
inline constexpr std::string_view AllFiles = "すべてのファイル";
// The box's instruction, which is also its description for screen readers: before a photo,
// then which mark to tap, then what OK does.
inline constexpr std::string_view PhotoWanted
        = "「写真を選ぶ…」で部品の写真を開くか、貼り付けて下さい。";
inline constexpr std::string_view TapFirstMark = "1番目の印を押して下さい。";
inline constexpr std::string_view TapSecondMark = "2番目の印を押して下さい。";
inline constexpr std::string_view TapThirdMark = "3番目の印（乗数）を押して下さい。";
inline constexpr std::string_view PhotoPicked = "OKを押すと、3つのリストに色が入ります。";
inline constexpr std::string_view PhotoAreaName = "写真";
inline constexpr std::string_view PhotoAreaDescription
        = "押すか、矢印キーで十字を動かしてスペースキーで印を選びます。＋と－で拡大・縮小します。";
// A pick's line, "1：赤（次点 茶）", and what is announced, "1番目の印：赤、次点は茶".
inline constexpr std::string_view PickSeparator = "：";
inline constexpr std::string_view PickRunnerUpOpen = "（次点 ";
inline constexpr std::string_view PickRunnerUpClose = "）";
inline constexpr std::string_view PickAnnouncedMark = "番目の印：";
inline constexpr std::string_view PickAnnouncedRunnerUp = "、次点は";
// The boxes titled 写真 for what cannot be read; nothing changes.
inline constexpr std::string_view NotAnImage = "画像ではないファイルです。写真を選んで下さい。";
inline constexpr std::string_view PhotoUndecodable
        = "写真を読み込めませんでした。ファイルが壊れている可能性があります。";
inline constexpr std::string_view PhotoFormatUnsupported
        = "この形式の写真は読めません。JPEGかPNGで保存して下さい。";
inline constexpr std::string_view ClipboardEmpty = "クリップボードに写真がありません。";

// For screen readers.
inline constexpr std::string_view Combo1Name = "1番目の印の色（第1数字）";
inline constexpr std::string_view Combo2Name = "2番目の印の色（第2数字）";
inline constexpr std::string_view Combo3Name = "3番目の印の色（乗数）";
inline constexpr std::string_view Combo1Description = "図の上辺、左の印の色を選びます。";
inline constexpr std::string_view Combo2Description = "図の上辺、右の印の色を選びます。";
inline constexpr std::string_view Combo3Description = "図の右辺の印の色を選びます。";
inline constexpr std::string_view Picture1Name = "コイルの図";
inline constexpr std::string_view Picture1Description
        = "カラーコードの3つの印と、それぞれの色を選ぶリストがあります。印は選んだ色で塗られます。";
inline constexpr std::string_view Command1Description = "選んだ色からインダクタンスを計算します。";
inline constexpr std::string_view ReverseDescription
        = "値を入力すると、その値を表す3つの色を選びます。";
// What a list says of itself while no colour is chosen in it.
inline constexpr std::string_view NoColourChosen = "未選択";
inline constexpr std::string_view ResultFieldName = "計算結果";
// The result field's name once it shows a result: the name, this separator, the result.
inline constexpr std::string_view ResultNameSeparator = "：";

// The web page, in the form's place, where the browser can run neither build of the core.
inline constexpr std::string_view CoreMissing
        = "計算の部品を起動できませんでした。ページを読み込み直すか、別のブラウザーで開いて下さい。";
// The web page, in the form's place, where the browser runs no JavaScript.
inline constexpr std::string_view ScriptNeeded
        = "計算にはJavaScriptが必要です。ブラウザーの設定でJavaScriptを有効にして下さい。";

} // namespace makimakin::texts
