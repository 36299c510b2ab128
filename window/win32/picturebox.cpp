#include "window/win32/picturebox.h"

#include "window/drawing.h"
#include "window/win32/dpi.h"
#include "window/win32/vectordrawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace makimakin::win32 {

namespace {

COLORREF ColourRef(const layout::Rgb &colour)
{
    return RGB(colour.red, colour.green, colour.blue);
}

// A leader line starts at the list it belongs to, which is placed in twips, and ends on its
// mark, which is a pixel of the drawing: at any DPI the end is the centre of that pixel as
// the drawing is scaled, so the line still meets the mark.
POINT StartPoint(const layout::TwipsLine &line, int dpi)
{
    return { ToPixels(line.x1, dpi), ToPixels(line.y1, dpi) };
}

int PixelCentre(int twips, int dpi)
{
    return (2 * (twips / layout::TwipsPerPixel) + 1) * dpi / (2 * USER_DEFAULT_SCREEN_DPI);
}

POINT EndPoint(const layout::TwipsLine &line, int dpi)
{
    return { PixelCentre(line.x2, dpi), PixelCentre(line.y2, dpi) };
}

double DrawingScale(int dpi)
{
    return static_cast<double>(dpi) / USER_DEFAULT_SCREEN_DPI;
}

// A drawing rectangle in device pixels, taking in every pixel it touches.
RECT DeviceRect(const drawing::PixelRect &rect, int dpi)
{
    const auto toDevice = [dpi](int pixels, int round) {
        return (pixels * dpi + round) / USER_DEFAULT_SCREEN_DPI;
    };
    constexpr int up = USER_DEFAULT_SCREEN_DPI - 1;
    return { toDevice(rect.left, 0), toDevice(rect.top, 0), toDevice(rect.right(), up),
             toDevice(rect.bottom(), up) };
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
        self->ForgetRendering();
        InvalidateRect(picture, nullptr, TRUE);
    }
}

void PictureBox::SetMarkChoices(HWND picture, const drawing::MarkChoices &choices)
{
    auto *self = reinterpret_cast<PictureBox *>(GetWindowLongPtrW(picture, GWLP_USERDATA));
    if (self == nullptr)
        return;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (self->choices_.at(i) == choices.at(i))
            continue;
        self->choices_.at(i) = choices.at(i);
        if (self->rendered_)
            self->rendered_->FillMark(i, choices);
        // Only the mark is drawn again, over what is there: no flicker of the rest.
        const RECT mark = DeviceRect(drawing::Marks.at(i), self->dpi_);
        InvalidateRect(picture, &mark, FALSE);
    }
}

void PictureBox::ForgetRendering()
{
    rendered_.reset();
}

void PictureBox::Paint(HWND window)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    // At 96 DPI the bitmap itself, pixel for pixel; at any other DPI the drawing from its
    // shapes, smooth at that size (and the bitmap should GDI+ fail there).
    if (dpi_ == USER_DEFAULT_SCREEN_DPI || !PaintShapes(window, dc))
        PaintBitmap(dc);
    PaintLeaderLines(dc);
    EndPaint(window, &paint);
}

void PictureBox::PaintBitmap(HDC dc) const
{
    if (drawing_ == nullptr || drawing_->width <= 0)
        return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = drawing_->width;
    info.bmiHeader.biHeight = -drawing_->height; // rows top to bottom
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(drawing_->width),
                      static_cast<DWORD>(drawing_->height), 0, 0, 0,
                      static_cast<UINT>(drawing_->height), drawing_->argb.data(), &info,
                      DIB_RGB_COLORS);
    // The marks as the lists have them, the drawing's own outlines left as they are.
    for (const drawing::Shape &shape : drawing::Shapes) {
        if (!drawing::ShowsChoice(shape))
            continue;
        const RECT rect{ shape.rect.left, shape.rect.top, shape.rect.right(), shape.rect.bottom() };
        HBRUSH brush = CreateSolidBrush(ColourRef(drawing::ColourOf(shape, choices_)));
        FillRect(dc, &rect, brush);
        DeleteObject(brush);
    }
}

bool PictureBox::PaintShapes(HWND window, HDC dc)
{
    RECT client;
    GetClientRect(window, &client);
    if (rendered_ != nullptr
        && (renderedSize_.cx != client.right || renderedSize_.cy != client.bottom))
        ForgetRendering();
    if (rendered_ == nullptr) {
        rendered_ = ScaledDrawing::Render(DrawingScale(dpi_), client.right, client.bottom);
        renderedSize_ = { client.right, client.bottom };
        for (std::size_t i = 0; rendered_ != nullptr && i < choices_.size(); ++i)
            rendered_->FillMark(i, choices_);
    }
    if (rendered_ == nullptr)
        return false;
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, rendered_->bitmap());
    BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
    return true;
}

void PictureBox::PaintLeaderLines(HDC dc) const
{
    // The drawing's own black, not the desktop's text colour, which a dark or high-contrast
    // scheme makes light on the light drawing.
    const COLORREF lineColour = ColourRef(layout::LeaderLineColour);
    // One drawing pixel wide at every scale, as the drawing's outlines are: at 1:1 the plain
    // pen the bitmap's pixels were placed for; wider, a pen through the end pixels' centres
    // whose square ends take in those pixels whole.
    const int width = std::max(1, static_cast<int>(std::lround(DrawingScale(dpi_))));
    const LOGBRUSH brush{ BS_SOLID, lineColour, 0 };
    HPEN pen = width == 1
            ? CreatePen(PS_SOLID, 1, lineColour)
            : ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_SQUARE, width, &brush, 0, nullptr);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    for (const layout::TwipsLine &line : { layout::Line1, layout::Line2, layout::Line3 }) {
        const POINT from = width == 1
                ? StartPoint(line, dpi_)
                : POINT{ PixelCentre(line.x1, dpi_), PixelCentre(line.y1, dpi_) };
        const POINT to = EndPoint(line, dpi_);
        MoveToEx(dc, from.x, from.y, nullptr);
        LineTo(dc, to.x, to.y);
        // LineTo leaves out the last pixel of a plain pen's line; the line ends on the mark,
        // so it is drawn too.
        if (width == 1)
            SetPixelV(dc, to.x, to.y, lineColour);
    }
    SelectObject(dc, oldPen);
    DeleteObject(pen);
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
        if (self != nullptr)
            self->ForgetRendering();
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
    case WM_DRAWITEM:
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
