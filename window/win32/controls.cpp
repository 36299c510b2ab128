#include "window/win32/controls.h"

#include "window/win32/com.h"
#include "window/win32/dpi.h"

#include <oleacc.h>

#include <algorithm>

namespace makimakin::win32 {

HWND Child(HWND parent, const wchar_t *className, const std::wstring &text, DWORD style,
           DWORD exStyle, int id)
{
    return CreateWindowExW(exStyle, className, text.c_str(), WS_CHILD | style, 0, 0, 0, 0, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)),
                           nullptr);
}

namespace {

// UI Automation's LiveSetting property, which the MSAA proxy reads from an annotation (the
// mingw headers do not carry it).
constexpr GUID LiveSettingProperty{
    0xc12bcd8e, 0x2a8e, 0x4950, { 0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb }
};
constexpr LONG Polite = 1;
// EVENT_OBJECT_LIVEREGIONCHANGED, from Windows 8 on (the program is built for 7, which
// ignores it).
constexpr DWORD LiveRegionChanged = 0x8019;
// Marks a control already made a live region.
constexpr const wchar_t *LiveProperty = L"makimakinLiveRegion";

Com<IAccPropServices> AccPropServices()
{
    return Created<IAccPropServices>(CLSID_AccPropServices, IID_IAccPropServices);
}

// The annotation outlives its window unless it is cleared.
LRESULT CALLBACK LiveRegionProcedure(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR /*id*/,
                                     DWORD_PTR /*data*/)
{
    if (message == WM_NCDESTROY) {
        if (const auto services = AccPropServices()) {
            MSAAPROPID property = LiveSettingProperty;
            services->ClearHwndProps(window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                     &property, 1);
        }
        RemovePropW(window, LiveProperty);
        RemoveWindowSubclass(window, LiveRegionProcedure, 1);
    }
    return DefSubclassProc(window, message, w, l);
}

// Makes the control a polite live region. Without the setting the event still reaches NVDA;
// Narrator needs both.
void MakeLiveRegion(HWND control)
{
    const auto services = AccPropServices();
    if (!services)
        return;
    VARIANT polite;
    VariantInit(&polite);
    polite.vt = VT_I4;
    polite.lVal = Polite;
    services->SetHwndProp(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                          LiveSettingProperty, polite);
    SetPropW(control, LiveProperty, control);
    SetWindowSubclass(control, LiveRegionProcedure, 1, 0);
}

} // namespace

void Announce(HWND liveRegion, const std::wstring &text)
{
    // A live region from its first news on, not from its creation: the accessibility
    // services load only once there is something to say, never at start-up.
    if (GetPropW(liveRegion, LiveProperty) == nullptr)
        MakeLiveRegion(liveRegion);
    SetWindowTextW(liveRegion, text.c_str());
    NotifyWinEvent(LiveRegionChanged, liveRegion, OBJID_CLIENT, CHILDID_SELF);
}

void Place(HWND control, const layout::TwipsRect &rect, int dpi)
{
    SetWindowPos(control, nullptr, ToPixels(rect.left, dpi), ToPixels(rect.top, dpi),
                 ToPixels(rect.width, dpi), ToPixels(rect.height, dpi),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// The window's own height also holds the dropped-down list, which shows every entry.
void PlaceList(HWND combo, const layout::TwipsRect &rect, int dpi)
{
    const int closed = ToPixels(rect.height, dpi);
    const auto count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    const auto entry = static_cast<int>(SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0));
    SetWindowPos(combo, nullptr, ToPixels(rect.left, dpi), ToPixels(rect.top, dpi),
                 ToPixels(rect.width, dpi), closed + count * entry + 2,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // The closed height follows the selection field's height: correct it by what is missing,
    // measured, as the frame around the field differs between systems and styles (and Wine
    // reports the field two pixels taller than it was set).
    auto field = static_cast<int>(SendMessageW(combo, CB_GETITEMHEIGHT, WPARAM(-1), 0));
    for (int attempt = 0; attempt < 3; ++attempt) {
        RECT now;
        GetWindowRect(combo, &now);
        const int missing = closed - (now.bottom - now.top);
        if (missing == 0 || field + missing <= 0)
            break;
        field += missing;
        SendMessageW(combo, CB_SETITEMHEIGHT, WPARAM(-1), field);
    }
}

void FitListEntries(HWND combo)
{
    HDC dc = GetDC(combo);
    const HGDIOBJ old
            = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(combo, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(combo, dc);
    SendMessageW(combo, CB_SETITEMHEIGHT, 0, metrics.tmHeight);
}

void DrawListEntry(const DRAWITEMSTRUCT &item, int inset)
{
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    const bool disabled = (item.itemState & ODS_DISABLED) != 0;
    FillRect(item.hDC, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    if (item.itemID != static_cast<UINT>(-1)) {
        const auto length = static_cast<std::size_t>(
                std::max<LRESULT>(SendMessageW(item.hwndItem, CB_GETLBTEXTLEN, item.itemID, 0), 0));
        std::wstring text(length + 1, L'\0');
        SendMessageW(item.hwndItem, CB_GETLBTEXT, item.itemID,
                     reinterpret_cast<LPARAM>(text.data()));
        text.resize(length);
        int colour = selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT;
        if (disabled)
            colour = COLOR_GRAYTEXT;
        SetTextColor(item.hDC, GetSysColor(colour));
        SetBkMode(item.hDC, TRANSPARENT);
        RECT rect = item.rcItem;
        rect.left += inset;
        DrawTextW(item.hDC, text.c_str(), static_cast<int>(text.size()), &rect,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    if ((item.itemState & ODS_FOCUS) != 0 && (item.itemState & ODS_NOFOCUSRECT) == 0)
        DrawFocusRect(item.hDC, &item.rcItem);
}

std::string WindowText(HWND window)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), int(text.size()))));
    return Utf8(text);
}

namespace {

// An empty dialog template: the caption, controls and size are set as the box is made.
struct alignas(DWORD) EmptyTemplate
{
    DLGTEMPLATE dialog;
    WORD menu;
    WORD windowClass;
    WORD title;
};

} // namespace

INT_PTR ShowModalBox(HWND owner, DLGPROC procedure, LPARAM parameter)
{
    EmptyTemplate empty{};
    empty.dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    return DialogBoxIndirectParamW(
            reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(owner, GWLP_HINSTANCE)), &empty.dialog,
            owner, procedure, parameter);
}

} // namespace makimakin::win32
