#pragma once

#include "window/drawing.h"
#include "window/layout.h"
#include "window/win32/vectordrawing.h"
#include "window/xpm.h"

#include <windows.h>

#include <array>
#include <memory>

namespace makimakin::win32 {

// Picture1: a container child window that shows the component drawing at its client
// area's top-left corner, with each mark in its list's colour, and draws the three leader
// lines over it. Its child controls' notifications go on to the form.
class PictureBox
{
public:
    static constexpr wchar_t ClassName[] = L"makimakinPictureBox";
    static bool Register(HINSTANCE instance);

    // The window shows `drawing`, which must outlive it; the form tells it the DPI.
    static HWND Create(HWND parent, int id, const Pixels *drawing);
    static void SetDpi(HWND picture, int dpi);
    // The colours chosen in the three lists, in their order.
    static void SetMarkChoices(HWND picture, const drawing::MarkChoices &choices);

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l);
    void Paint(HWND window);
    void PaintBitmap(HDC dc) const;
    bool PaintShapes(HWND window, HDC dc);
    void PaintLeaderLines(HDC dc) const;
    void ForgetRendering();

    const Pixels *drawing_ = nullptr;
    int dpi_ = USER_DEFAULT_SCREEN_DPI;
    drawing::MarkChoices choices_;
    // The drawing from its shapes as last drawn, at the DPI and size it was drawn for; drawn
    // again when one of them changes, a mark filled anew when its list's choice does.
    std::unique_ptr<ScaledDrawing> rendered_;
    SIZE renderedSize_{};
};

} // namespace makimakin::win32
