#pragma once

#include "window/xpm.h"

#include <windows.h>

namespace makimakin::win32 {

// Picture1: a container child window that shows the component drawing at its client
// area's top-left corner and draws the three leader lines over it. Its child controls'
// notifications go on to the form.
class PictureBox
{
public:
    static constexpr wchar_t ClassName[] = L"makimakinPictureBox";
    static bool Register(HINSTANCE instance);

    // The window shows `drawing`, which must outlive it; the form tells it the DPI.
    static HWND Create(HWND parent, int id, const Pixels *drawing);
    static void SetDpi(HWND picture, int dpi);

    // The drawing is scaled by whole pixels only: 1 up to 191 DPI, 2 up to 287, ...
    static int DrawingScale(int dpi);

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l);
    void Paint(HWND window) const;

    const Pixels *drawing_ = nullptr;
    int dpi_ = USER_DEFAULT_SCREEN_DPI;
};

} // namespace makimakin::win32
