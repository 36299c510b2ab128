#pragma once

#include "window/layout.h"
#include "window/win32/unicode.h"

#include <windows.h>

#include <commctrl.h>

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// Making and placing the form's controls, and reading them.
namespace makimakin::win32 {

// A child window of `parent` with the control id `id`, placed later.
HWND Child(HWND parent, const wchar_t *className, const std::wstring &text, DWORD style,
           DWORD exStyle, int id);

// A drop-down list of colour names, drawn by its owner (DrawListEntry) so that its text sits
// in the middle of the field and of each entry, as the other front ends show it.
template<std::size_t N>
HWND ColourList(HWND parent, int id, const std::array<std::string_view, N> &names)
{
    HWND combo = Child(parent, WC_COMBOBOXW, L"",
                       WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED
                               | CBS_HASSTRINGS,
                       0, id);
    for (const std::string_view name : names)
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(name).c_str()));
    return combo;
}

// A list's entries as tall as the text of its font, as a list drawn by the system has them.
void FitListEntries(HWND combo);

// Draws a list's entry, or its field, as the system draws it but with the text centred down
// its rectangle, `inset` pixels from its left edge.
void DrawListEntry(const DRAWITEMSTRUCT &item, int inset);

// A control at its twips, at `dpi`.
void Place(HWND control, const layout::TwipsRect &rect, int dpi);

// A drop-down list at its twips: the rectangle's height is its closed height.
void PlaceList(HWND combo, const layout::TwipsRect &rect, int dpi);

std::string WindowText(HWND window);

// Sets the control's text and tells screen readers, as a polite live region, even when the
// text is as before (the same result twice is still news): Narrator, NVDA and JAWS speak it
// without the focus moving. Needs COM on the thread.
void Announce(HWND liveRegion, const std::wstring &text);

// A modal box of the owner's, from an empty template: its procedure gives it its caption,
// controls and size as WM_INITDIALOG brings it `parameter`. What EndDialog was given.
INT_PTR ShowModalBox(HWND owner, DLGPROC procedure, LPARAM parameter);

} // namespace makimakin::win32
