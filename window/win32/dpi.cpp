/*
 * Sizes in twips and points become device pixels through MulDiv, which rounds to the nearest. A
 * window's DPI falls back to the desktop's, and the caller owns the fonts made here.
 */
#include "window/win32/dpi.h"

#include "window/layout.h"
#include "window/win32/unicode.h"

#include <cmath>
#include <string>

namespace makimakin::win32 {

namespace {

// The DPI functions of Windows 10; older systems have one DPI for the whole desktop.
template<typename Function> Function User32Function(const char *name)
{
    // Looked up at run time, since a static import would stop the program loading where user32
    // lacks it.
    const FARPROC address = GetProcAddress(GetModuleHandleW(L"user32.dll"), name);
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(address));
}

int SystemDpi()
{
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : USER_DEFAULT_SCREEN_DPI;
}

} // namespace

int ToPixels(int twips, int dpi)
{
    return MulDiv(twips, dpi, layout::TwipsPerInch);
}

int WindowDpi(HWND window)
{
    using GetDpiForWindowFunction = UINT(WINAPI *)(HWND);
    static const auto getDpiForWindow = User32Function<GetDpiForWindowFunction>("GetDpiForWindow");
    if (getDpiForWindow != nullptr) {
        const UINT dpi = getDpiForWindow(window);
        // 0 means an invalid window.
        if (dpi > 0)
            return static_cast<int>(dpi);
    }
    return SystemDpi();
}

HFONT GothicFont(double points, int weight, int dpi)
{
    LOGFONTW font{};
    // Hundredths keep fractional points: 10.5 at 96 DPI gives 1050 * 96 / 7200 = 14. Negative asks
    // for character height, not cell height.
    font.lfHeight = -MulDiv(static_cast<int>(std::lround(points * 100)), dpi, 72 * 100);
    font.lfWeight = weight;
    font.lfCharSet = layout::JapaneseCharset;
    font.lfQuality = DEFAULT_QUALITY;
    const std::wstring family = Wide(layout::GothicFamily);
    // copy adds no terminator; the zeroed struct supplies it.
    family.copy(font.lfFaceName, LF_FACESIZE - 1);
    return CreateFontIndirectW(&font);
}

HFONT DialogFont(int dpi)
{
    LOGFONTW font{};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
    font.lfHeight = MulDiv(font.lfHeight, dpi, SystemDpi());
    // Zero lets GDI match the width to the new height.
    font.lfWidth = 0;
    return CreateFontIndirectW(&font);
}

} // namespace makimakin::win32
