// Reads the running program's window from outside, for the tests under Wine: prints what
// it finds as one JSON object on standard output.
//
//   makimakin_probe window         the form, its menu, its controls and lists, the focus
//   makimakin_probe box            the box in front that the form owns (a message box, the
//                                  逆引き or 写真 box, or a box that one of them owns):
//                                  title, text, buttons, icon, every control and the focus
//   makimakin_probe version EXE    the version record of an executable
//   makimakin_probe close          asks the form to close, as the system menu's Close does
//   makimakin_probe listen SECONDS what the program tells screen readers without moving the
//                                  focus: "ready", then one JSON object a line per live
//                                  region it says changed (its id, text and whether it is
//                                  shown), for at most SECONDS
//
// Exit code 0 when it found what it was asked for, 3 when not (the caller polls), 2 on bad
// usage.
#include "window/win32/controlids.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace makimakin::win32;

std::string Utf8(const std::wstring &text)
{
    if (text.empty())
        return {};
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string out(std::size_t(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), length, nullptr,
                        nullptr);
    return out;
}

// A JSON string, every code unit above ASCII kept as UTF-8 and the controls escaped, so that
// a lone carriage return shows as \r.
std::string Json(const std::wstring &text)
{
    std::string out = "\"";
    for (const char c : Utf8(text)) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

std::string Json(const RECT &rect)
{
    char text[96];
    std::snprintf(text, sizeof text, "[%ld, %ld, %ld, %ld]", rect.left, rect.top,
                  rect.right - rect.left, rect.bottom - rect.top);
    return text;
}

// A window that does not answer within the time (a program still starting, say) makes the
// whole answer "not found", and the caller asks again.
bool stalled = false;

LRESULT Send(HWND window, UINT message, WPARAM w = 0, LPARAM l = 0)
{
    DWORD_PTR result = 0;
    if (stalled)
        return 0;
    if (!SendMessageTimeoutW(window, message, w, l, SMTO_ABORTIFHUNG, 2000, &result)) {
        stalled = true;
        return 0;
    }
    return LRESULT(result);
}

// The text as the window itself gives it (for a drop-down list: its selected entry).
std::wstring Text(HWND window)
{
    std::wstring text(std::size_t(Send(window, WM_GETTEXTLENGTH)) + 1, L'\0');
    text.resize(std::size_t(
            Send(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

std::wstring ClassOf(HWND window)
{
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

RECT ScreenRect(HWND window)
{
    RECT rect;
    GetWindowRect(window, &rect);
    return rect;
}

RECT ClientScreenRect(HWND window)
{
    RECT rect;
    GetClientRect(window, &rect);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT *>(&rect), 2);
    return rect;
}

std::string Control(HWND window)
{
    std::string out = "{\"id\": " + std::to_string(GetDlgCtrlID(window))
            + ", \"class\": " + Json(ClassOf(window)) + ", \"text\": " + Json(Text(window))
            + ", \"visible\": " + (IsWindowVisible(window) ? "true" : "false")
            + ", \"style\": " + std::to_string(GetWindowLongW(window, GWL_STYLE))
            + ", \"exstyle\": " + std::to_string(GetWindowLongW(window, GWL_EXSTYLE))
            + ", \"parent\": " + std::to_string(GetDlgCtrlID(GetParent(window))) + ", \"rect\": "
            + Json(ScreenRect(window)) + ", \"client\": " + Json(ClientScreenRect(window));
    // Windows names a list or a text field after the static text just before it in the
    // window order.
    HWND before = GetWindow(window, GW_HWNDPREV);
    out += ", \"label_before\": "
            + (before != nullptr && ClassOf(before) == L"Static" ? Json(Text(before))
                                                                 : std::string("null"));
    if (ClassOf(window) == L"Edit") {
        // The selection's first and past-the-last characters.
        const auto selection = static_cast<DWORD>(Send(window, EM_GETSEL, 0, 0));
        out += ", \"selected\": [" + std::to_string(LOWORD(selection)) + ", "
                + std::to_string(HIWORD(selection)) + "]";
    }
    if (ClassOf(window) == L"ComboBox") {
        const auto count = int(Send(window, CB_GETCOUNT, 0, 0));
        out += ", \"items\": [";
        for (int i = 0; i < count; ++i) {
            std::wstring item(std::size_t(Send(window, CB_GETLBTEXTLEN, i, 0)) + 1, L'\0');
            item.resize(std::size_t(
                    Send(window, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()))));
            out += (i ? ", " : "") + Json(item);
        }
        out += "], \"selection\": " + std::to_string(Send(window, CB_GETCURSEL, 0, 0));
        const bool dropped = Send(window, CB_GETDROPPEDSTATE, 0, 0) != 0;
        out += ", \"dropped\": " + std::string(dropped ? "true" : "false");
        out += ", \"item_height\": " + std::to_string(Send(window, CB_GETITEMHEIGHT, 0, 0));
        out += ", \"field_height\": "
                + std::to_string(Send(window, CB_GETITEMHEIGHT, WPARAM(-1), 0));
        // The dropped-down list is a top-level window of its own while it shows.
        HWND list = nullptr;
        while (dropped && (list = FindWindowExW(nullptr, list, L"ComboLBox", nullptr))) {
            if (IsWindowVisible(list)) {
                out += ", \"list\": " + Json(ClientScreenRect(list));
                break;
            }
        }
    }
    return out + "}";
}

// Pixels of a screen rectangle, 0x00RRGGBB, rows top to bottom.
std::vector<unsigned> Grab(const RECT &rect, const std::function<void(HDC)> &draw = nullptr)
{
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader = { sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0 };
    void *bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    if (draw)
        draw(memory);
    else
        BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    GdiFlush();
    std::vector<unsigned> pixels(static_cast<const unsigned *>(bits),
                                 static_cast<const unsigned *>(bits) + width * height);
    for (unsigned &pixel : pixels)
        pixel &= 0xFFFFFF;
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

int Differences(const std::vector<unsigned> &a, const std::vector<unsigned> &b)
{
    int count = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        count += a[i] != b[i];
    return count;
}

// How many pixels of the result field differ from its text drawn here as a static control
// draws it, in the Gothic face at 12 points, bold and (for comparison) regular.
std::string ResultPixels(HWND label)
{
    const RECT rect = ClientScreenRect(label);
    const std::vector<unsigned> shown = Grab(rect);
    std::wstring text = Text(label);
    std::string out = "{";
    for (const int weight : { FW_BOLD, FW_NORMAL }) {
        const auto drawn = Grab(rect, [&](HDC dc) {
            HDC screen = GetDC(nullptr);
            const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
            ReleaseDC(nullptr, screen);
            HFONT font = CreateFontW(-MulDiv(12, dpi, 72), 0, 0, 0, weight, 0, 0, 0, 128, 0, 0, 0,
                                     0, L"\uFF2D\uFF33 \uFF30\u30B4\u30B7\u30C3\u30AF");
            RECT all{ 0, 0, rect.right - rect.left, rect.bottom - rect.top };
            HBRUSH brush = CreateSolidBrush(RGB(255, 255, 192));
            FillRect(dc, &all, brush);
            DeleteObject(brush);
            HGDIOBJ old = SelectObject(dc, font);
            SetBkColor(dc, RGB(255, 255, 192));
            SetTextColor(dc, RGB(0, 0, 0));
            // One line, centred down the field, as the form sets it.
            DrawTextW(dc, text.c_str(), int(text.size()), &all,
                      DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS | DT_NOPREFIX);
            SelectObject(dc, old);
            DeleteObject(font);
        });
        out += std::string(weight == FW_BOLD ? "\"bold\": " : ", \"regular\": ")
                + std::to_string(Differences(shown, drawn));
    }
    return out + ", \"pixels\": " + std::to_string(shown.size()) + "}";
}

// The system's dialog font here, in the same prefix and locale as the program: its face and
// the height the instruction needs at the width of its box.
std::string DialogFont(HWND instruction)
{
    const RECT box = ClientScreenRect(instruction);
    RECT needed{ 0, 0, box.right - box.left, 0 };
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, face);
    const std::wstring text = Text(instruction);
    DrawTextW(dc, text.c_str(), int(text.size()), &needed,
              DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    // The lowest row with ink, the text drawn in white on black in a box twice as high.
    const RECT tall{ 0, 0, needed.right, 2 * (box.bottom - box.top) };
    const auto drawn = Grab(tall, [&](HDC memory) {
        RECT all = tall;
        FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        HGDIOBJ previous = SelectObject(memory, GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(memory, TRANSPARENT);
        SetTextColor(memory, RGB(255, 255, 255));
        DrawTextW(memory, text.c_str(), int(text.size()), &all, DT_WORDBREAK | DT_NOPREFIX);
        SelectObject(memory, previous);
    });
    int inkBottom = -1;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        if (drawn[i] != 0)
            inkBottom = int(i / std::size_t(tall.right));
    }
    return "{\"face\": " + Json(face) + ", \"instruction_width\": " + std::to_string(needed.right)
            + ", \"instruction_height\": " + std::to_string(needed.bottom)
            + ", \"instruction_ink_bottom\": " + std::to_string(inkBottom) + "}";
}

HWND FindForm()
{
    return FindWindowW(Form1ClassName, nullptr);
}

// The menu bar belongs to the program, and Wine lets no other process read a menu. So its
// caption is found on the screen: the fewest pixels that differ between the menu bar and the
// text drawn here in the menu font, at the best place. Text that is not the caption differs.
int MenuTextDifference(HWND form, const std::wstring &text, int widest = 24)
{
    TITLEBARINFO bar{};
    bar.cbSize = sizeof bar;
    GetTitleBarInfo(form, &bar);
    const RECT client = ClientScreenRect(form);
    const RECT menu{ client.left, bar.rcTitleBar.bottom, client.right, client.top };
    const std::vector<unsigned> shown = Grab(menu);
    const int menuWidth = menu.right - menu.left;
    const int menuHeight = menu.bottom - menu.top;

    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    HFONT font = CreateFontIndirectW(&metrics.lfMenuFont);
    HDC screen = GetDC(nullptr);
    HGDIOBJ old = SelectObject(screen, font);
    SIZE size{};
    GetTextExtentPoint32W(screen, text.c_str(), int(text.size()), &size);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    const COLORREF background = RGB(shown[0] >> 16 & 0xFF, shown[0] >> 8 & 0xFF, shown[0] & 0xFF);
    const RECT textRect{ 0, 0, size.cx, std::min<LONG>(size.cy, menuHeight) };
    const std::vector<unsigned> drawn = Grab(textRect, [&](HDC dc) {
        HBRUSH brush = CreateSolidBrush(background);
        RECT all = textRect;
        FillRect(dc, &all, brush);
        DeleteObject(brush);
        HGDIOBJ previous = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_MENUTEXT));
        TextOutW(dc, 0, 0, text.c_str(), int(text.size()));
        SelectObject(dc, previous);
    });
    DeleteObject(font);
    int best = -1;
    for (int dy = 0; dy + textRect.bottom <= menuHeight; ++dy) {
        for (int dx = 0; dx + textRect.right <= menuWidth && dx < widest; ++dx) {
            int difference = 0;
            for (int y = 0; y < textRect.bottom; ++y) {
                for (int x = 0; x < textRect.right; ++x)
                    difference += shown[std::size_t((y + dy) * menuWidth + x + dx)]
                            != drawn[std::size_t(y * textRect.right + x)];
            }
            if (best < 0 || difference < best)
                best = difference;
        }
    }
    return best;
}

int Window()
{
    HWND form = FindForm();
    if (!form || !IsWindowVisible(form))
        return 3;
    std::string out = "{\"title\": " + Json(Text(form)) + ", \"class\": " + Json(ClassOf(form))
            + ", \"style\": " + std::to_string(GetWindowLongW(form, GWL_STYLE))
            + ", \"exstyle\": " + std::to_string(GetWindowLongW(form, GWL_EXSTYLE)) + ", \"rect\": "
            + Json(ScreenRect(form)) + ", \"client\": " + Json(ClientScreenRect(form));
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    out += ", \"work_area\": " + Json(work);
    HMENU menu = GetMenu(form);
    out += ", \"menu\": [";
    const int count = menu ? GetMenuItemCount(menu) : 0;
    for (int i = 0; i < count; ++i) {
        wchar_t caption[128] = {};
        GetMenuStringW(menu, UINT(i), caption, 128, MF_BYPOSITION);
        out += std::string(i ? ", " : "") + "{\"text\": " + Json(caption)
                + ", \"id\": " + std::to_string(int(GetMenuItemID(menu, i)))
                + ", \"submenu\": " + (GetSubMenu(menu, i) ? "true" : "false") + "}";
    }
    out += "], \"menu_pixels\": {\"ver\": "
            + std::to_string(MenuTextDifference(
                    form, L"\uFF8A\uFF9E\uFF70\uFF7C\uFF9E\uFF6E\uFF9D\u60C5\u5831"))
            + ", \"full_width\": "
            + std::to_string(
                    MenuTextDifference(form, L"\u30D0\u30FC\u30B8\u30E7\u30F3\u60C5\u5831"))
            // The second item, anywhere after the first.
            + ", \"reverse\": "
            + std::to_string(MenuTextDifference(form, L"\u9006\u5F15\u304D", 1000)) + "}";
    out += ", \"controls\": [";
    bool first = true;
    for (int id = IdLabel2; id <= IdCombo3Name; ++id) {
        HWND control = GetDlgItem(form, id);
        if (!control)
            control = GetDlgItem(GetDlgItem(form, IdPicture1), id);
        if (!control)
            continue;
        out += (first ? "" : ", ") + Control(control);
        first = false;
    }
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    GetGUIThreadInfo(GetWindowThreadProcessId(form, nullptr), &thread);
    out += "], \"focus\": " + std::to_string(thread.hwndFocus ? GetDlgCtrlID(thread.hwndFocus) : 0);
    HDC screen = GetDC(nullptr);
    out += ", \"dpi\": " + std::to_string(GetDeviceCaps(screen, LOGPIXELSY));
    ReleaseDC(nullptr, screen);
    TITLEBARINFO bar{};
    bar.cbSize = sizeof bar;
    if (GetTitleBarInfo(form, &bar))
        out += ", \"title_bar\": " + Json(bar.rcTitleBar);
    out += ", \"dialog_font\": " + DialogFont(GetDlgItem(form, IdLabel2));
    HWND label1 = GetDlgItem(form, IdLabel1);
    if (GetWindowTextLengthW(label1) > 0)
        out += ", \"result_pixels\": " + ResultPixels(label1);
    out += "}\n";
    if (stalled)
        return 3;
    std::fputs(out.c_str(), stdout);
    return 0;
}

// The box the window owns, if any.
HWND OwnedBox(HWND owner)
{
    struct Search
    {
        HWND owner;
        HWND box;
    } search{ owner, nullptr };
    EnumWindows(
            [](HWND window, LPARAM l) -> BOOL {
                auto *s = reinterpret_cast<Search *>(l);
                if (GetWindow(window, GW_OWNER) == s->owner && ClassOf(window) == L"#32770"
                    && IsWindowVisible(window)) {
                    s->box = window;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
    return search.box;
}

// The box in front: one the form owns, or one that box owns (a message of the 写真 box).
HWND FindBox(HWND form)
{
    HWND box = OwnedBox(form);
    for (HWND next = box; next != nullptr; next = OwnedBox(box))
        box = next;
    return box;
}

// Which standard icon the box shows: its icon control is read back from the screen and
// compared with each standard icon drawn on the box's own background.
std::string IconOf(HWND box)
{
    HWND iconControl = nullptr;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (ClassOf(child) == L"Static"
            && (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
            iconControl = child;
    }
    if (!iconControl || !IsWindowVisible(iconControl))
        return "null";
    const RECT rect = ClientScreenRect(iconControl);
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader = { sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0 };
    auto grab = [&](auto draw) {
        void *bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ old = SelectObject(memory, bitmap);
        draw();
        GdiFlush();
        std::vector<unsigned> pixels(static_cast<const unsigned *>(bits),
                                     static_cast<const unsigned *>(bits) + width * height);
        SelectObject(memory, old);
        DeleteObject(bitmap);
        return pixels;
    };
    const auto shown = grab(
            [&] { BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY); });
    const COLORREF background = GetPixel(screen, rect.left, rect.top);
    struct Candidate
    {
        const char *name;
        LPCWSTR id;
    };
    const Candidate candidates[] = { { "exclamation", IDI_EXCLAMATION },
                                     { "information", IDI_INFORMATION },
                                     { "hand", IDI_HAND },
                                     { "question", IDI_QUESTION } };
    std::string best = "null";
    long long bestDifference = -1;
    for (const Candidate &candidate : candidates) {
        HICON icon = LoadIconW(nullptr, candidate.id);
        const auto drawn = grab([&] {
            HBRUSH brush = CreateSolidBrush(background);
            RECT all{ 0, 0, width, height };
            FillRect(memory, &all, brush);
            DeleteObject(brush);
            DrawIconEx(memory, 0, 0, icon, width, height, 0, nullptr, DI_NORMAL);
        });
        long long difference = 0;
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            for (int shift = 0; shift < 24; shift += 8)
                difference += std::abs(int((drawn[i] >> shift) & 0xFF)
                                       - int((shown[i] >> shift) & 0xFF));
        }
        if (bestDifference < 0 || difference < bestDifference) {
            bestDifference = difference;
            best = std::string("\"") + candidate.name + "\"";
        }
    }
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return best;
}

int Box()
{
    HWND form = FindForm();
    HWND box = form ? FindBox(form) : nullptr;
    if (!box)
        return 3;
    std::string out = "{\"title\": " + Json(Text(box)) + ", \"rect\": " + Json(ScreenRect(box))
            + ", \"form_enabled\": " + (IsWindowEnabled(form) ? "true" : "false");
    HWND text = GetDlgItem(box, 0xFFFF);
    out += ", \"text\": " + (text ? Json(Text(text)) : std::string("null"));
    out += ", \"buttons\": [";
    bool first = true;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (ClassOf(child) == L"Button" && IsWindowVisible(child)) {
            out += std::string(first ? "" : ", ") + "{\"id\": "
                    + std::to_string(GetDlgCtrlID(child)) + ", \"text\": " + Json(Text(child))
                    + ", \"rect\": " + Json(ScreenRect(child)) + "}";
            first = false;
        }
    }
    out += "], \"icon\": " + IconOf(box) + ", \"client\": " + Json(ClientScreenRect(box));
    out += ", \"controls\": [";
    first = true;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        out += std::string(first ? "" : ", ") + Control(child);
        first = false;
    }
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    GetGUIThreadInfo(GetWindowThreadProcessId(box, nullptr), &thread);
    out += "], \"focus\": "
            + std::to_string(thread.hwndFocus ? GetDlgCtrlID(thread.hwndFocus) : 0)
            + ", \"default\": " + std::to_string(LOWORD(Send(box, DM_GETDEFID))) + "}\n";
    if (stalled)
        return 3;
    std::fputs(out.c_str(), stdout);
    return 0;
}

int Version(const wchar_t *path)
{
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(path, &handle);
    if (!size)
        return 3;
    std::vector<char> data(size);
    if (!GetFileVersionInfoW(path, 0, size, data.data()))
        return 3;
    std::string out = "{";
    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT length = 0;
    if (VerQueryValueW(data.data(), L"\\", reinterpret_cast<void **>(&fixed), &length) && fixed) {
        out += "\"file_version\": [" + std::to_string(HIWORD(fixed->dwFileVersionMS)) + ", "
                + std::to_string(LOWORD(fixed->dwFileVersionMS)) + ", "
                + std::to_string(HIWORD(fixed->dwFileVersionLS)) + ", "
                + std::to_string(LOWORD(fixed->dwFileVersionLS))
                + "], \"file_type\": " + std::to_string(fixed->dwFileType) + ", ";
    }
    WORD *translation = nullptr;
    out += "\"translations\": [";
    if (VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation",
                       reinterpret_cast<void **>(&translation), &length)) {
        for (UINT i = 0; i + 1 < length / sizeof(WORD); i += 2)
            out += std::string(i ? ", " : "") + "[" + std::to_string(translation[i]) + ", "
                    + std::to_string(translation[i + 1]) + "]";
    }
    out += "], \"strings\": {";
    const wchar_t *names[] = { L"FileDescription",  L"ProductName",    L"LegalTrademarks",
                               L"FileVersion",      L"ProductVersion", L"InternalName",
                               L"OriginalFilename", L"CompanyName",    L"Comments" };
    bool first = true;
    for (const wchar_t *name : names) {
        const std::wstring key = std::wstring(L"\\StringFileInfo\\041104B0\\") + name;
        wchar_t *value = nullptr;
        if (VerQueryValueW(data.data(), key.c_str(), reinterpret_cast<void **>(&value), &length)
            && value) {
            out += std::string(first ? "" : ", ") + Json(name) + ": " + Json(value);
            first = false;
        }
    }
    out += "}}\n";
    std::fputs(out.c_str(), stdout);
    return 0;
}

void CALLBACK LiveRegionChanged(HWINEVENTHOOK /*hook*/, DWORD /*event*/, HWND window, LONG object,
                                LONG child, DWORD /*thread*/, DWORD /*time*/)
{
    std::string out = "{\"id\": " + std::to_string(GetDlgCtrlID(window))
            + ", \"text\": " + Json(Text(window))
            + ", \"visible\": " + (IsWindowVisible(window) ? "true" : "false") + ", \"client\": "
            + (object == OBJID_CLIENT && child == CHILDID_SELF ? "true" : "false") + "}\n";
    std::fputs(out.c_str(), stdout);
    std::fflush(stdout);
}

int Listen(const wchar_t *seconds)
{
    HWND form = FindForm();
    if (!form)
        return 3;
    DWORD process = 0;
    GetWindowThreadProcessId(form, &process);
    constexpr DWORD liveRegionChanged = 0x8019; // EVENT_OBJECT_LIVEREGIONCHANGED
    HWINEVENTHOOK hook = SetWinEventHook(liveRegionChanged, liveRegionChanged, nullptr,
                                         LiveRegionChanged, process, 0, WINEVENT_OUTOFCONTEXT);
    if (!hook)
        return 3;
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    SetTimer(nullptr, 0, UINT(std::max(1, _wtoi(seconds))) * 1000, nullptr);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_TIMER)
            break;
        DispatchMessageW(&message);
    }
    UnhookWinEvent(hook);
    return 0;
}

} // namespace

int wmain(int argc, wchar_t *argv[])
{
    const std::wstring command = argc > 1 ? argv[1] : L"";
    int code = 2;
    if (command == L"window" && argc == 2)
        code = Window();
    else if (command == L"box" && argc == 2)
        code = Box();
    else if (command == L"close" && argc == 2)
        code = FindForm() && PostMessageW(FindForm(), WM_CLOSE, 0, 0) ? 0 : 3;
    else if (command == L"version" && argc == 3)
        code = Version(argv[2]);
    else if (command == L"listen" && argc == 3)
        code = Listen(argv[2]);
    else
        std::fputs("usage: makimakin_probe window | box | close | version EXE | listen SECONDS\n",
                   stderr);
    std::fflush(stdout);
    return code;
}
