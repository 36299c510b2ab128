#include "window/win32/picturebox.h"

#include "window/layout.h"

#include <array>

namespace makimakin::win32 {

namespace {

// A leader line starts at the list it belongs to, which is placed in twips, and ends on its
// mark, which is a pixel of the drawing: at any DPI the end is the centre of that pixel as
// the drawing is scaled, so the line still meets the mark.
POINT StartPoint(const layout::TwipsLine &line, int dpi)
{
    return { MulDiv(line.x1, dpi, layout::TwipsPerInch),
             MulDiv(line.y1, dpi, layout::TwipsPerInch) };
}

POINT EndPoint(const layout::TwipsLine &line, int scale)
{
    return { line.x2 / layout::TwipsPerPixel * scale + scale / 2,
             line.y2 / layout::TwipsPerPixel * scale + scale / 2 };
}

} // namespace

bool PictureBox::Register(HINSTANCE instance)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = ClassName;
    return RegisterClassExW(&windowClass) != 0;
}

HWND PictureBox::Create(HWND parent, int id, const Pixels *drawing)
{
    auto *self = new PictureBox;
    self->drawing_ = drawing;
    // A fixed single border, sunken as the form's other boxes; the picture takes focus.
    return CreateWindowExW(WS_EX_CLIENTEDGE | WS_EX_CONTROLPARENT, ClassName, L"",
                           WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPCHILDREN, 0, 0, 0, 0, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)),
                           self);
}

void PictureBox::SetDpi(HWND picture, int dpi)
{
    auto *self = reinterpret_cast<PictureBox *>(GetWindowLongPtrW(picture, GWLP_USERDATA));
    if (self != nullptr) {
        self->dpi_ = dpi;
        InvalidateRect(picture, nullptr, TRUE);
    }
}

int PictureBox::DrawingScale(int dpi)
{
    return dpi < 2 * USER_DEFAULT_SCREEN_DPI ? 1 : dpi / USER_DEFAULT_SCREEN_DPI;
}

void PictureBox::Paint(HWND window) const
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    const int scale = DrawingScale(dpi_);
    if (drawing_ != nullptr && drawing_->width > 0) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = drawing_->width;
        info.bmiHeader.biHeight = -drawing_->height; // rows top to bottom
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        StretchDIBits(dc, 0, 0, drawing_->width * scale, drawing_->height * scale, 0, 0,
                      drawing_->width, drawing_->height, drawing_->argb.data(), &info,
                      DIB_RGB_COLORS, SRCCOPY);
    }

    // The drawing's own black, not the desktop's text colour, which a dark or high-contrast
    // scheme makes light on the light drawing.
    const layout::Rgb black = layout::LeaderLineColour;
    const COLORREF lineColour = RGB(black.red, black.green, black.blue);
    HPEN pen = CreatePen(PS_SOLID, 1, lineColour);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    for (const layout::TwipsLine &line : { layout::Line1, layout::Line2, layout::Line3 }) {
        const POINT from = StartPoint(line, dpi_);
        const POINT to = EndPoint(line, scale);
        MoveToEx(dc, from.x, from.y, nullptr);
        LineTo(dc, to.x, to.y);
        // LineTo leaves out the last pixel; the line ends on the mark, so it is drawn too.
        SetPixelV(dc, to.x, to.y, lineColour);
    }
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    EndPaint(window, &paint);
}

LRESULT CALLBACK PictureBox::Procedure(HWND window, UINT message, WPARAM w, LPARAM l)
{
    auto *self = reinterpret_cast<PictureBox *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
    case WM_NCCREATE:
        self = static_cast<PictureBox *>(reinterpret_cast<CREATESTRUCTW *>(l)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        break;
    case WM_NCDESTROY:
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        delete self;
        break;
    case WM_PAINT:
        if (self != nullptr) {
            self->Paint(window);
            return 0;
        }
        break;
    case WM_LBUTTONDOWN:
        SetFocus(window);
        return 0;
    case WM_COMMAND:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        // The form handles its controls, wherever they sit.
        return SendMessageW(GetParent(window), message, w, l);
    default:
        break;
    }
    return DefWindowProcW(window, message, w, l);
}

} // namespace makimakin::win32
