/*
 * Lets the user load a photo, tap points on it and take the picked colours away as a
 * BandSelection. One BoxState, owned by AskPhotoColours while the modal box is up, is shared by
 * raw pointer with the box, the photo area inside it and the subclassed buttons. A chosen, dropped
 * or pasted photo goes through a loader to Take, which replaces the photo and starts the picks and
 * the view afresh. Mouse, wheel, pinch and keys then either move the view, which ends in
 * KeepInView, or reach Tap, which passes the point to PhotoPicks. COM and GDI+ must already be
 * started when a photo is loaded.
 */
#include "window/win32/photobox.h"

#include "window/layout.h"
#include "window/photopicks.h"
#include "window/texts.h"
#include "window/win32/com.h"
#include "window/win32/controlids.h"
#include "window/win32/controls.h"
#include "window/win32/dpi.h"
#include "window/win32/unicode.h"

#include <commctrl.h>
#include <commdlg.h>
#include <objidl.h> // before GDI+, which needs its PROPID and IStream

#include <gdiplus.h>
#include <shellapi.h>
#include <shlwapi.h>
#include <wincodec.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

namespace makimakin::win32 {

namespace {

constexpr const wchar_t *PhotoAreaClass = L"makimakinPhotoArea";
// A step of the + and − keys and of one notch of the wheel; the closest view; a pick's ring.
constexpr double ZoomStep = 1.25;
constexpr double MostScale = 32.0;
constexpr int RingRadius = 7;

// Why a load gave no photo; ProblemText turns it into the message Take shows. None goes with a
// photo that did load.
enum class Problem { None, NotAnImage, Undecodable, Unsupported, NothingToPaste };

// A decoded photo: RGBA for the reading, BGRA rows top to bottom for painting.
struct Photo
{
    // A width of 0 means that no photo is loaded yet; zooming, tapping and painting test for it
    // before they divide by or draw anything.
    int width = 0;
    int height = 0;
    // Both buffers hold width * height * 4 bytes with no padding between rows, and an alpha of 255
    // throughout.
    std::vector<std::uint8_t> rgba;
    std::vector<std::uint8_t> bgra;
};

// The windows keep plain pointers to this, so it must neither move nor go before the box is
// closed.
struct BoxState
{
    int dpi;
    // Borrowed from the caller of AskPhotoColours and not deleted here.
    HFONT font;
    HWND area = nullptr;
    Photo photo;
    PhotoPicks picks;
    // The view: device pixels per photo pixel, where the photo's corner is in the area.
    double scale = 1.0;
    // In the area's client pixels: a photo point p is seen at x + p * scale. With x = 20 and scale
    // = 2, photo column 15 is seen at 50. Both are negative where the photo runs past the left or
    // top edge.
    double x = 0;
    double y = 0;
    // While true, a resized area fits the photo anew. Zooming and panning clear it, and Fit sets
    // it again.
    bool fitted = true;
    // The crosshair, in photo pixels rather than the area's, so that it stays on the same spot of
    // the photo through zooming and panning.
    double crossX = 0;
    double crossY = 0;
    // True from the button's press to its release or the loss of the capture; panning joins it
    // once the pointer has moved further than a click may.
    bool pressing = false;
    bool panning = false;
    // Where the pointer was last accounted for: the press itself, then each step of a pan.
    POINT pressed{};
    // The fingers' distance at the pinch's previous message; the next zoom factor is the new
    // distance over this one.
    double gestureDistance = 0;
    // Filled just before OK closes the box, and left empty by a cancel.
    std::optional<BandSelection> chosen;
};

// What the first bytes say a file is: an image GDI+ reads, one it has no codec for (HEIC,
// AVIF), or something else.
enum class Kind { Image, Unsupported, Other };

// Its answer only chooses the message for a photo that could not be decoded; LoadFile tries to
// decode the file whatever it says.
Kind KindOf(const std::uint8_t *head, std::size_t size)
{
    // The length is tested first, so a short file is never read past its end: a brand of 8 bytes
    // at offset 4 needs 12. The cast matters where char is signed, as '\xFF' would otherwise be -1
    // and never equal the byte 255.
    const auto starts = [&](std::string_view magic, std::size_t at = 0) {
        return size >= at + magic.size()
                && std::equal(magic.begin(), magic.end(), head + at,
                              [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
    };
    // These brands sit behind the four bytes of the first box's length, hence the offset of 4.
    for (const std::string_view brand : { "ftypheic", "ftypheix", "ftyphevc", "ftypmif1",
                                          "ftypmsf1", "ftypavif" })
        if (starts(brand, 4))
            return Kind::Unsupported;
    // The last magic holds a zero byte, so its length is given; without it the view would end at
    // "MM" and match far more files.
    for (const std::string_view magic : { std::string_view("\xFF\xD8\xFF"), std::string_view("\x89PNG"),
                                          std::string_view("GIF8"), std::string_view("BM"),
                                          std::string_view("II*"), std::string_view("MM\0*", 4) })
        if (starts(magic))
            return Kind::Image;
    // An empty file ends here too, as none of the marks fits in it.
    return Kind::Other;
}

// EXIF orientation (1 to 8) as the turn that makes the photo upright.
Gdiplus::RotateFlipType Upright(int orientation)
{
    switch (orientation) {
    case 2: return Gdiplus::RotateNoneFlipX;
    case 3: return Gdiplus::Rotate180FlipNone;
    case 4: return Gdiplus::Rotate180FlipX;
    // GDI+ turns clockwise first and flips afterwards, so a quarter turn and a horizontal flip
    // swap rows and columns, which is what orientation 5 asks for.
    case 5: return Gdiplus::Rotate90FlipX;
    case 6: return Gdiplus::Rotate90FlipNone;
    case 7: return Gdiplus::Rotate270FlipX;
    case 8: return Gdiplus::Rotate270FlipNone;
    // Orientation 1, and a number outside the range, leave the photo as it is stored.
    default: return Gdiplus::RotateNoneFlipNone;
    }
}

// The bitmap turned upright by the file's EXIF orientation (read from the file itself: not
// every GDI+ gives it, Wine's does not), at the reading's size, as pixels.
std::optional<Photo> FromBitmap(Gdiplus::Bitmap &bitmap, int orientation = 1)
{
    // A GDI+ constructor cannot return an error, so a bitmap that could not be made is found out
    // here by its status.
    if (bitmap.GetLastStatus() != Gdiplus::Ok || bitmap.GetWidth() == 0 || bitmap.GetHeight() == 0)
        return std::nullopt;
    // Turned before it is measured, because 5 to 8 swap width and height and the size below has to
    // be the upright one.
    if (orientation != 1)
        bitmap.RotateFlip(Upright(orientation));
    const PixelSize size = DecodedSize({ static_cast<int>(bitmap.GetWidth()),
                                         static_cast<int>(bitmap.GetHeight()) });
    Gdiplus::Bitmap target(size.width, size.height, PixelFormat32bppARGB);
    {
        // The block ends the Graphics, and with it the drawing, before LockBits reads the target.
        Gdiplus::Graphics graphics(&target);
        graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
        graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
        // Transparent parts of a photo come out white, which is why the copies below can set alpha
        // to 255 without losing anything.
        graphics.Clear(Gdiplus::Color(255, 255, 255, 255));
        if (graphics.DrawImage(&bitmap, 0, 0, size.width, size.height) != Gdiplus::Ok)
            return std::nullopt;
    }
    Gdiplus::BitmapData data{};
    const Gdiplus::Rect all(0, 0, size.width, size.height);
    if (target.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) != Gdiplus::Ok)
        return std::nullopt;
    Photo photo{ size.width, size.height, {}, {} };
    const auto pixels = static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height);
    photo.rgba.resize(pixels * 4);
    photo.bgra.resize(pixels * 4);
    for (int row = 0; row < size.height; ++row) {
        // Rows are found by the stride GDI+ reports, which need not be width * 4 and may be
        // negative; the signed type keeps that arithmetic right.
        const auto *source = static_cast<const std::uint8_t *>(data.Scan0) + static_cast<std::ptrdiff_t>(row) * data.Stride;
        // The copies are packed, so row 2 of a photo 100 pixels wide starts at byte 800.
        const std::size_t at = static_cast<std::size_t>(row) * static_cast<std::size_t>(size.width) * 4;
        for (int column = 0; column < size.width; ++column) {
            const std::uint8_t *p = source + static_cast<std::ptrdiff_t>(column) * 4;
            std::uint8_t *rgba = &photo.rgba[at + static_cast<std::size_t>(column) * 4];
            std::uint8_t *bgra = &photo.bgra[at + static_cast<std::size_t>(column) * 4];
            // A 32-bit ARGB pixel lies in memory as blue, green, red, alpha. The reading's copy
            // swaps red and blue; the painting's copy keeps the order, as StretchDIBits expects
            // it.
            rgba[0] = p[2];
            rgba[1] = p[1];
            rgba[2] = p[0];
            rgba[3] = 255;
            bgra[0] = p[0];
            bgra[1] = p[1];
            bgra[2] = p[2];
            bgra[3] = 255;
        }
    }
    target.UnlockBits(&data);
    return photo;
}

// The decoder's first frame at the reading's size, scaled as it is decoded: GDI+ decodes a
// photo whole (200 MB for 50 megapixels), where WIC's JPEG decoder scales in its transform
// and its scaler pulls the rows in bands. Then upright and on white as any bitmap.
std::optional<Photo> FromDecoder(IWICImagingFactory &factory, IWICBitmapDecoder &decoder,
                                 int orientation)
{
    // Only the first frame is used, so an animated GIF or a TIFF of several pages gives its first
    // picture.
    IWICBitmapFrameDecode *rawFrame = nullptr;
    if (FAILED(decoder.GetFrame(0, &rawFrame)))
        return std::nullopt;
    const auto frame = Owned(rawFrame);
    UINT width = 0;
    UINT height = 0;
    // Keeps both sides well inside an int before they are cast.
    constexpr UINT most = 1U << 30;
    if (FAILED(frame->GetSize(&width, &height)) || width == 0 || height == 0 || width > most
        || height > most)
        return std::nullopt;
    // The size upright is what is kept to MostPhotoPixels; the decoder gives it as stored.
    const bool turned = orientation >= 5;
    const PixelSize stored{ static_cast<int>(width), static_cast<int>(height) };
    // A photo stored as 6000 by 4000 with orientation 6 is measured as 4000 by 6000. If that came
    // back as 1000 by 1500, it would be swapped again to 1500 by 1000, because the scaler works on
    // the photo as stored and FromBitmap turns it later.
    PixelSize size = DecodedSize(turned ? PixelSize{ stored.height, stored.width } : stored);
    if (turned)
        std::swap(size.width, size.height);
    // A borrowed pointer to whichever stage comes last. The scaler is declared outside the block
    // below so that it lives until CopyPixels has run.
    IWICBitmapSource *source = frame.get();
    Com<IWICBitmapScaler> scaler;
    if (size.width != stored.width || size.height != stored.height) {
        IWICBitmapScaler *rawScaler = nullptr;
        if (FAILED(factory.CreateBitmapScaler(&rawScaler)))
            return std::nullopt;
        scaler = Owned(rawScaler);
        if (FAILED(scaler->Initialize(frame.get(), static_cast<UINT>(size.width),
                                      static_cast<UINT>(size.height),
                                      WICBitmapInterpolationModeFant)))
            return std::nullopt;
        source = scaler.get();
    }
    IWICFormatConverter *rawConverter = nullptr;
    if (FAILED(factory.CreateFormatConverter(&rawConverter)))
        return std::nullopt;
    const auto converter = Owned(rawConverter);
    // Premultiplied alpha here has to match PixelFormat32bppPARGB below; with plain ARGB on one
    // side only, translucent edges would blend wrongly onto the white.
    if (FAILED(converter->Initialize(source, GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone,
                                     nullptr, 0.0, WICBitmapPaletteTypeCustom)))
        return std::nullopt;
    // Four bytes a pixel already meet the four-byte row alignment GDI+ asks for, so no padding is
    // added.
    const auto stride = static_cast<UINT>(size.width) * 4;
    std::vector<BYTE> pixels(static_cast<std::size_t>(stride)
                             * static_cast<std::size_t>(size.height));
    // The stages above are only set up; the pixels are pulled through them here, so a file damaged
    // beyond its header may fail only at this call.
    if (FAILED(converter->CopyPixels(nullptr, stride, static_cast<UINT>(pixels.size()),
                                     pixels.data())))
        return std::nullopt;
    // This bitmap uses the vector's memory rather than a copy. The vector is declared first and so
    // outlives it, and FromBitmap copies the pixels out before both go.
    Gdiplus::Bitmap bitmap(size.width, size.height, static_cast<INT>(stride), PixelFormat32bppPARGB,
                           pixels.data());
    return FromBitmap(bitmap, orientation);
}

// GENERIC_READ, whose header spells its suffix in lower case.
constexpr DWORD ReadAccess = 0x80000000U;

// WIC chooses the codec for the file, so the file's name and KindOf have no say in it.
std::optional<Photo> DecodeFile(const std::wstring &path, int orientation)
{
    const auto factory
            = Created<IWICImagingFactory>(CLSID_WICImagingFactory, IID_IWICImagingFactory);
    IWICBitmapDecoder *decoder = nullptr;
    if (!factory
        || FAILED(factory->CreateDecoderFromFilename(path.c_str(), nullptr, ReadAccess,
                                                     WICDecodeMetadataCacheOnDemand, &decoder)))
        return std::nullopt;
    // The temporary owner of the decoder lives to the end of this full expression, and so for the
    // whole of FromDecoder.
    return FromDecoder(*factory, *Owned(decoder), orientation);
}

// For a picture already in memory. No orientation is read from it, so it is shown as stored.
std::optional<Photo> DecodeStream(IStream &stream)
{
    const auto factory
            = Created<IWICImagingFactory>(CLSID_WICImagingFactory, IID_IWICImagingFactory);
    IWICBitmapDecoder *decoder = nullptr;
    if (!factory
        || FAILED(factory->CreateDecoderFromStream(&stream, nullptr, WICDecodeMetadataCacheOnDemand,
                                                   &decoder)))
        return std::nullopt;
    return FromDecoder(*factory, *Owned(decoder), 1);
}

using Loaded = std::pair<std::optional<Photo>, Problem>;

// Decoding is tried first and the kind consulted only on failure: a HEIC photo opens where the
// system has a codec for it, and is reported as unsupported where it has none.
Loaded LoadFile(const std::wstring &path)
{
    // Enough of the file for its kind and its EXIF orientation, which comes first in a JPEG.
    std::vector<std::uint8_t> head(static_cast<std::size_t>(PhotoHeadBytes));
    // Stays 0 if the file cannot be opened. The head is then empty, and when decoding fails as
    // well the answer is NotAnImage.
    std::size_t read = 0;
    if (FILE *file = _wfopen(path.c_str(), L"rb")) {
        read = std::fread(head.data(), 1, head.size(), file);
        std::fclose(file);
    }
    // Cut to what was read, so that the orientation is not looked for in the zeros behind a short
    // file.
    head.resize(read);
    const Kind kind = KindOf(head.data(), read);
    const int orientation = JpegOrientation(head).value_or(1);
    // WIC has every codec GDI+ has for photos (GDI+ itself uses them), and the system's
    // added ones besides.
    if (auto photo = DecodeFile(path, orientation))
        return { std::move(photo), Problem::None };
    return { std::nullopt, kind == Kind::Image       ? Problem::Undecodable
                     : kind == Kind::Unsupported     ? Problem::Unsupported
                                                     : Problem::NotAnImage };
}

// Where a clipboard bitmap's pixels start after its header, colour table and masks; none
// where the header is not one GDI+ reads or the pixels would run past the memory it came in.
const std::uint8_t *DibBits(const BITMAPINFO *info, SIZE_T size)
{
    const BITMAPINFOHEADER &header = info->bmiHeader;
    // The memory's size is tested before a header field is read, and the header's own size next. A
    // negative height is let through, as it marks rows stored top to bottom; a negative width is
    // not.
    if (size < sizeof(BITMAPINFOHEADER) || header.biSize < sizeof(BITMAPINFOHEADER)
        || header.biSize > size || header.biWidth <= 0 || header.biHeight == 0
        || header.biPlanes != 1 || header.biBitCount == 0 || header.biBitCount > 32
        || (header.biCompression != BI_RGB && header.biCompression != BI_BITFIELDS))
        return nullptr;
    // Without a count in the header, up to 8 bits a pixel mean a full table: 8 bits give 256
    // entries, while 24 bits give none.
    const std::uint64_t colours = header.biClrUsed != 0 ? header.biClrUsed
            : header.biBitCount <= 8                     ? (1U << header.biBitCount)
                                                         : 0;
    // The three masks follow a plain header; the larger headers hold them.
    const std::uint64_t masks
            = header.biCompression == BI_BITFIELDS && header.biSize == sizeof(BITMAPINFOHEADER) ? 3 : 0;
    // A mask and a table entry are both 4 bytes, so they are counted together. A 40-byte header
    // with 256 colours puts the pixels at 40 + 1024 = 1064; one with three masks and no table puts
    // them at 52.
    const std::uint64_t start = header.biSize + (colours + masks) * sizeof(RGBQUAD);
    // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4 whole
    // units, so 16 bytes.
    const std::uint64_t stride
            = ((static_cast<std::uint64_t>(header.biWidth) * header.biBitCount + 31) / 32) * 4;
    // Widened before abs, since the lowest 32-bit height has no positive counterpart in 32 bits.
    const auto rows = static_cast<std::uint64_t>(std::abs(static_cast<std::int64_t>(header.biHeight)));
    // The table's size is tested first, which also keeps start below 2^33. The stride is at most
    // 2^33 - 4 and there are at most 2^31 rows, so the sum cannot wrap round in 64 bits and pass
    // as small.
    if (colours > 256 || start + stride * rows > size)
        return nullptr;
    return reinterpret_cast<const std::uint8_t *>(info) + start;
}

// A photo on the clipboard: PNG (as browsers and image viewers copy), a device-independent
// bitmap, or a copied file.
Loaded LoadClipboard(HWND owner)
{
    // Once this succeeds, each way out below has to close the clipboard again, or other programs
    // stay locked out of it.
    if (OpenClipboard(owner) == FALSE)
        return { std::nullopt, Problem::NothingToPaste };
    Loaded loaded{ std::nullopt, Problem::NothingToPaste };
    // Registering a name already in use gives its existing number, so this is the same format
    // other programs copy under.
    const UINT png = RegisterClipboardFormatW(L"PNG");
    // The first format present decides: a PNG that does not decode is reported, not replaced by a
    // bitmap beside it. The handles belong to the clipboard and are only locked here, not freed.
    if (HANDLE data = GetClipboardData(png)) {
        if (const void *bytes = GlobalLock(data)) {
            // The stream holds its own copy of the bytes.
            IStream *stream = SHCreateMemStream(static_cast<const BYTE *>(bytes),
                                                static_cast<UINT>(GlobalSize(data)));
            if (stream != nullptr) {
                // Undecodable is provisional; the end of the function changes it to None if there
                // is a photo.
                loaded = { DecodeStream(*stream), Problem::Undecodable };
                stream->Release();
            }
            GlobalUnlock(data);
        }
    } else if (HANDLE dib = GetClipboardData(CF_DIB)) {
        if (const auto *info = static_cast<const BITMAPINFO *>(GlobalLock(dib))) {
            if (const auto *bits = DibBits(info, GlobalSize(dib))) {
                // The bitmap goes out of scope before the memory is unlocked, and FromBitmap has
                // copied its pixels by then.
                Gdiplus::Bitmap bitmap(info, const_cast<std::uint8_t *>(bits));
                loaded = { FromBitmap(bitmap), Problem::Undecodable };
            } else {
                loaded = { std::nullopt, Problem::Undecodable };
            }
            GlobalUnlock(dib);
        }
    } else if (HANDLE drop = GetClipboardData(CF_HDROP)) {
        // Of several copied files only the first is taken.
        std::wstring path(MAX_PATH * 4, L'\0');
        const UINT length = DragQueryFileW(static_cast<HDROP>(drop), 0, path.data(),
                                           static_cast<UINT>(path.size()));
        path.resize(length);
        // The path is copied by now, so the clipboard is given back before the slower work of
        // decoding.
        CloseClipboard();
        return length != 0 ? LoadFile(path) : Loaded{ std::nullopt, Problem::NothingToPaste };
    }
    CloseClipboard();
    if (loaded.first)
        loaded.second = Problem::None;
    return loaded;
}

std::string_view ProblemText(Problem problem)
{
    switch (problem) {
    case Problem::NotAnImage: return texts::NotAnImage;
    case Problem::Undecodable: return texts::PhotoUndecodable;
    case Problem::Unsupported: return texts::PhotoFormatUnsupported;
    case Problem::NothingToPaste: return texts::ClipboardEmpty;
    case Problem::None: break;
    }
    return {};
}

// For the area's window only; the box keeps the same pointer under DWLP_USER. It must not be
// called before CreateBoxControls has stored the pointer.
BoxState &StateOf(HWND window)
{
    return *reinterpret_cast<BoxState *>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

SIZE AreaSize(const BoxState &state)
{
    RECT client;
    GetClientRect(state.area, &client);
    return { client.right, client.bottom };
}

// The smaller ratio lets the whole photo in: 4000 by 3000 in an area of 800 by 450 gives min(0.2,
// 0.15) = 0.15. A small photo is enlarged by the same rule. With no photo or no room it answers
// 1.0, so that nobody divides by zero.
double FittedScale(const BoxState &state)
{
    const SIZE area = AreaSize(state);
    if (state.photo.width == 0 || area.cx <= 0 || area.cy <= 0)
        return 1.0;
    return std::min(area.cx / static_cast<double>(state.photo.width),
                    area.cy / static_cast<double>(state.photo.height));
}

// A photo smaller than the area is centred; a larger one covers it.
void KeepInView(BoxState &state)
{
    const SIZE area = AreaSize(state);
    // In a room of 800, an extent of 600 is put at 100, and one of 1000 may lie from -200 to 0, so
    // an offset of 50 becomes 0. The size is compared first because clamp needs its lower bound
    // not to exceed the upper.
    const auto place = [](double offset, double extent, double room) {
        return extent <= room ? (room - extent) / 2 : std::clamp(offset, room - extent, 0.0);
    };
    state.x = place(state.x, state.photo.width * state.scale, area.cx);
    state.y = place(state.y, state.photo.height * state.scale, area.cy);
    // Changes to the view end here, so this one call is what gets them painted.
    InvalidateRect(state.area, nullptr, FALSE);
}

// The scale is set first, since KeepInView places the photo by it.
void Fit(BoxState &state)
{
    state.scale = FittedScale(state);
    state.fitted = true;
    KeepInView(state);
}

// Keeps the photo point under (viewX, viewY) where it is. With x = -100 and scale 0.5, view 200 is
// photo 600; a factor of 1.25 makes the scale 0.625 and x = 200 - 375 = -175, which puts photo 600
// at 200 again. KeepInView may still shift it near an edge.
void ZoomAbout(BoxState &state, double viewX, double viewY, double factor)
{
    if (state.photo.width == 0)
        return;
    const double photoX = (viewX - state.x) / state.scale;
    const double photoY = (viewY - state.y) / state.scale;
    const double fitted = FittedScale(state);
    // The view goes no further out than the whole photo. The upper bound rises with the fitted
    // scale for tiny photos: 10 by 10 in an area of 640 by 640 fits at 64, above MostScale, and
    // clamp needs its bounds in order.
    state.scale = std::clamp(state.scale * factor, fitted, std::max(MostScale, fitted));
    state.x = viewX - photoX * state.scale;
    state.y = viewY - photoY * state.scale;
    state.fitted = false;
    KeepInView(state);
}

// About the pointer where it is over the photo, else about the crosshair.
void ZoomByKey(BoxState &state, double factor)
{
    POINT pointer;
    GetCursorPos(&pointer);
    ScreenToClient(state.area, &pointer);
    const SIZE area = AreaSize(state);
    // The test is against the whole area, so a pointer on the margin beside a small photo counts
    // as well.
    if (pointer.x >= 0 && pointer.y >= 0 && pointer.x < area.cx && pointer.y < area.cy)
        ZoomAbout(state, pointer.x, pointer.y, factor);
    else
        ZoomAbout(state, state.x + state.crossX * state.scale, state.y + state.crossY * state.scale,
                  factor);
}

// Brings the box's texts, OK and the rings into line with the picks; whatever changes the picks
// has to call it afterwards.
void ShowPicks(HWND box, BoxState &state)
{
    SetDlgItemTextW(box, IdPhotoInstruction, Wide(state.picks.Instruction()).c_str());
    // Relies on the three lines' ids following one another from IdPhotoPick1.
    for (int i = 0; i < 3; ++i)
        SetDlgItemTextW(box, IdPhotoPick1 + i,
                        Wide(state.picks.Line(static_cast<std::size_t>(i))).c_str());
    EnableWindow(GetDlgItem(box, IDOK), state.picks.Complete() ? TRUE : FALSE);
    InvalidateRect(state.area, nullptr, FALSE);
}

// Takes a point in photo pixels, from the mouse or the crosshair, and ignores one outside the
// photo. The radius it passes on shrinks as the view is enlarged, so a tap is equally exact on the
// screen: at 144 DPI and scale 0.5 it is TapRadius * 1.5 / 0.5, three times TapRadius in photo
// pixels.
void Tap(BoxState &state, double photoX, double photoY)
{
    if (state.photo.width == 0 || photoX < 0 || photoY < 0 || photoX >= state.photo.width
        || photoY >= state.photo.height)
        return;
    state.crossX = photoX;
    state.crossY = photoY;
    // TapRadius screen pixels at 96 DPI, in photo pixels.
    const double radius = TapRadius * state.dpi / 96.0 / state.scale;
    HWND box = GetParent(state.area);
    if (!state.picks.Tap(photoX, photoY, radius)) {
        InvalidateRect(state.area, nullptr, FALSE); // the crosshair moved
        return;
    }
    ShowPicks(box, state);
    // The news is about the latest pick, at Count() - 1, so this is reached only after the picks
    // have accepted the tap.
    Announce(GetDlgItem(box, IdPhotoAnnouncer),
             Wide(state.picks.Announcement(state.picks.Count() - 1)));
}

// A failed load shows its message and leaves the photo, picks and view that were there.
void Take(HWND box, BoxState &state, Loaded loaded)
{
    if (!loaded.first) {
        MessageBoxW(box, Wide(ProblemText(loaded.second)).c_str(), Wide(texts::PhotoCaption).c_str(),
                    MB_ICONEXCLAMATION | MB_OK);
        return;
    }
    // Moved into the state before the picks get its pixels, so what they are given is the buffer
    // that stays with the box.
    state.photo = std::move(*loaded.first);
    state.picks.SetPhoto({ state.photo.width, state.photo.height, state.photo.rgba });
    state.crossX = state.photo.width / 2.0;
    state.crossY = state.photo.height / 2.0;
    Fit(state);
    ShowPicks(box, state);
    // The arrows and Space work on the photo at once, without a Tab to it.
    SetFocus(state.area);
}

void ChooseFile(HWND box, BoxState &state)
{
    // The dialog reads pairs of label and pattern, each ended by a zero, until it meets an empty
    // one. The last explicit zero and the string's own terminator make that end.
    std::wstring filter = Wide(texts::PhotoFiles) + L'\0'
            + L"*.jpg;*.jpeg;*.jpe;*.png;*.gif;*.bmp;*.tif;*.tiff" + L'\0'
            + Wide(texts::AllFiles) + L'\0' + L"*.*" + L'\0';
    // Starting with a zero character, it offers no file name at first; the dialog writes the
    // chosen path into it.
    std::wstring path(MAX_PATH * 4, L'\0');
    const std::wstring title = Wide(texts::PhotoCaption);
    OPENFILENAMEW open{};
    open.lStructSize = sizeof open;
    open.hwndOwner = box;
    open.lpstrFilter = filter.c_str();
    open.lpstrFile = path.data();
    open.nMaxFile = static_cast<DWORD>(path.size());
    open.lpstrTitle = title.c_str();
    // OFN_NOCHANGEDIR leaves the program's current directory alone while the user browses.
    open.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
    // A cancel and a failure both answer FALSE, and both leave the box as it was.
    if (GetOpenFileNameW(&open) != FALSE) {
        // Cut at the terminator the dialog wrote, as the string is still as long as the buffer.
        path.resize(std::wcslen(path.c_str()));
        Take(box, state, LoadFile(path));
    }
}

void Paint(HWND area, BoxState &state)
{
    PAINTSTRUCT paint;
    HDC target = BeginPaint(area, &paint);
    const SIZE size = AreaSize(state);
    // Drawn aside and then shown at once, so that nothing flickers while zooming.
    HDC dc = CreateCompatibleDC(target);
    // Made to match the target and not dc, because a new memory DC holds a monochrome bitmap. At
    // least 1 by 1, so that an area of no size still gets a canvas.
    HBITMAP canvas = CreateCompatibleBitmap(target, std::max<LONG>(size.cx, 1), std::max<LONG>(size.cy, 1));
    HGDIOBJ before = SelectObject(dc, canvas);
    RECT all{ 0, 0, size.cx, size.cy };
    FillRect(dc, &all, GetSysColorBrush(COLOR_BTNSHADOW));
    if (state.photo.width != 0) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = state.photo.width;
        info.bmiHeader.biHeight = -state.photo.height; // top to bottom
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        // Smoothed as it is fitted; zoomed well in, its pixels stay sharp to pick from.
        SetStretchBltMode(dc, state.scale < 3.0 ? HALFTONE : COLORONCOLOR);
        // Windows asks for the brush origin to be set again after choosing HALFTONE, or the
        // pattern may be misaligned.
        SetBrushOrgEx(dc, 0, 0, nullptr);
        StretchDIBits(dc, static_cast<int>(std::lround(state.x)), static_cast<int>(std::lround(state.y)),
                      static_cast<int>(std::lround(state.photo.width * state.scale)),
                      static_cast<int>(std::lround(state.photo.height * state.scale)), 0, 0,
                      state.photo.width, state.photo.height, state.photo.bgra.data(), &info,
                      DIB_RGB_COLORS, SRCCOPY);
        // 7 pixels at 96 DPI become 11 at 144, as MulDiv rounds 10.5 up.
        const int ring = MulDiv(RingRadius, state.dpi, 96);
        HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
        HGDIOBJ oldFont = SelectObject(dc, state.font);
        SetBkMode(dc, TRANSPARENT);
        int number = 1;
        for (const auto &pick : state.picks.Picks()) {
            const int cx = static_cast<int>(std::lround(state.x + pick.x * state.scale));
            const int cy = static_cast<int>(std::lround(state.y + pick.y * state.scale));
            // A wide black line with a narrower white one on top stands out on a photo of any
            // colour.
            for (const auto &[colour, width] : { std::pair{ RGB(0, 0, 0), 4 }, { RGB(255, 255, 255), 2 } }) {
                HPEN pen = CreatePen(PS_SOLID, MulDiv(width, state.dpi, 96), colour);
                HGDIOBJ oldPen = SelectObject(dc, pen);
                // Ellipse leaves out the right and bottom edges of its rectangle; the extra 1
                // keeps the ring centred on the pick.
                Ellipse(dc, cx - ring, cy - ring, cx + ring + 1, cy + ring + 1);
                // The pen has to be out of the DC before it is deleted, and likewise for the
                // crosshair's pens and the canvas below.
                SelectObject(dc, oldPen);
                DeleteObject(pen);
            }
            const std::wstring label = std::to_wstring(number++);
            const int tx = cx + ring + MulDiv(3, state.dpi, 96);
            const int ty = cy - 2 * ring;
            SetTextColor(dc, RGB(0, 0, 0));
            // Four black copies, each a pixel off, outline the white number drawn over them.
            for (const auto &[dx, dy] : { std::pair{ -1, 0 }, { 1, 0 }, { 0, -1 }, { 0, 1 } })
                TextOutW(dc, tx + dx, ty + dy, label.c_str(), static_cast<int>(label.size()));
            SetTextColor(dc, RGB(255, 255, 255));
            TextOutW(dc, tx, ty, label.c_str(), static_cast<int>(label.size()));
        }
        if (GetFocus() == area) {
            const int cx = static_cast<int>(std::lround(state.x + state.crossX * state.scale));
            const int cy = static_cast<int>(std::lround(state.y + state.crossY * state.scale));
            // The arms run from 4 to 12 pixels off the centre, so the spot to be picked stays
            // uncovered.
            const int inner = MulDiv(4, state.dpi, 96);
            const int outer = MulDiv(12, state.dpi, 96);
            for (const auto &[colour, width] : { std::pair{ RGB(0, 0, 0), 3 }, { RGB(255, 255, 255), 1 } }) {
                HPEN pen = CreatePen(PS_SOLID, MulDiv(width, state.dpi, 96), colour);
                HGDIOBJ oldPen = SelectObject(dc, pen);
                for (const auto &[dx, dy] : { std::pair{ 1, 0 }, { -1, 0 }, { 0, 1 }, { 0, -1 } }) {
                    MoveToEx(dc, cx + dx * inner, cy + dy * inner, nullptr);
                    LineTo(dc, cx + dx * outer, cy + dy * outer);
                }
                SelectObject(dc, oldPen);
                DeleteObject(pen);
            }
        }
        SelectObject(dc, oldFont);
        SelectObject(dc, oldBrush);
    }
    BitBlt(target, 0, 0, size.cx, size.cy, dc, 0, 0, SRCCOPY);
    SelectObject(dc, before);
    DeleteObject(canvas);
    DeleteDC(dc);
    EndPaint(area, &paint);
}

// Keys the buttons leave alone reach the photo wherever the focus is in the box.
bool PhotoKey(BoxState &state, WPARAM key)
{
    HWND box = GetParent(state.area);
    // A letter's key code is its capital, whatever Shift does; a negative key state means the key
    // is held down.
    if (key == 'V' && GetKeyState(VK_CONTROL) < 0) {
        Take(box, state, LoadClipboard(box));
        return true;
    }
    if (key == VK_BACK) {
        state.picks.TakeBack();
        ShowPicks(box, state);
        return true;
    }
    if (key == VK_ADD || key == VK_OEM_PLUS) {
        ZoomByKey(state, ZoomStep);
        return true;
    }
    if (key == VK_SUBTRACT || key == VK_OEM_MINUS) {
        // 1 / 1.25 = 0.8 takes back exactly one step in, unless a limit of the zoom was met.
        ZoomByKey(state, 1.0 / ZoomStep);
        return true;
    }
    return false;
}

void MoveCrosshair(BoxState &state, WPARAM key)
{
    if (state.photo.width == 0)
        return;
    // One screen pixel at 96 DPI, or ten with Shift, turned into photo pixels: at 96 DPI and scale
    // 4 a key press moves the crosshair by 0.25.
    const double step = (GetKeyState(VK_SHIFT) < 0 ? 10.0 : 1.0) * state.dpi / 96.0 / state.scale;
    const double dx = key == VK_LEFT ? -step : key == VK_RIGHT ? step : 0;
    const double dy = key == VK_UP ? -step : key == VK_DOWN ? step : 0;
    // Stops just short of the far edge, because Tap refuses a point equal to the width or height.
    state.crossX = std::clamp(state.crossX + dx, 0.0, state.photo.width - 0.001);
    state.crossY = std::clamp(state.crossY + dy, 0.0, state.photo.height - 0.001);
    // The crosshair stays in view: the photo follows it at an edge.
    const SIZE area = AreaSize(state);
    const double seenX = state.x + state.crossX * state.scale;
    const double seenY = state.y + state.crossY * state.scale;
    // Moves the photo by as much as the crosshair is outside: seen at 812 in an area 800 wide, it
    // gives 800 - 812 = -12.
    state.x += std::clamp(seenX, 0.0, static_cast<double>(area.cx)) - seenX;
    state.y += std::clamp(seenY, 0.0, static_cast<double>(area.cy)) - seenY;
    KeepInView(state);
}

LRESULT AreaKey(HWND area, BoxState &state, WPARAM key, LPARAM l)
{
    switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
        MoveCrosshair(state, key);
        return 0;
    case VK_SPACE:
        // Picks at the crosshair just as a click does at the pointer, so the box can be used
        // without a mouse.
        Tap(state, state.crossX, state.crossY);
        return 0;
    default:
        return PhotoKey(state, key) ? 0 : DefWindowProcW(area, WM_KEYDOWN, key, l);
    }
}

LRESULT AreaPointer(HWND area, BoxState &state, UINT message, LPARAM l)
{
    // The casts keep the sign: while captured, the pointer may be left of or above the area, and
    // -5 would otherwise read as 65531.
    const POINT at{ static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l)) };
    if (message == WM_LBUTTONDOWN) {
        SetFocus(area);
        // With the capture, moves and the release still arrive when the pointer has left the area.
        SetCapture(area);
        state.pressing = true;
        state.panning = false;
        state.pressed = at;
    } else if (message == WM_MOUSEMOVE && state.pressing) {
        const int dx = at.x - state.pressed.x;
        const int dy = at.y - state.pressed.y;
        // Small tremors below the system's drag distance stay a click; once panning has begun,
        // every move counts, however small.
        if (state.panning || std::abs(dx) > GetSystemMetrics(SM_CXDRAG)
            || std::abs(dy) > GetSystemMetrics(SM_CYDRAG)) {
            state.panning = true;
            state.x += dx;
            state.y += dy;
            // Moved along, so that the next step adds only what is new.
            state.pressed = at;
            state.fitted = false;
            KeepInView(state);
        }
    } else if (message == WM_LBUTTONUP && state.pressing) {
        // Read before the capture goes, whose WM_CAPTURECHANGED ends the press.
        const bool panned = state.panning;
        ReleaseCapture();
        state.pressing = false;
        // A press that never became a pan is a tap, turned from the area's pixels into the
        // photo's.
        if (!panned)
            Tap(state, (at.x - state.x) / state.scale, (at.y - state.y) / state.scale);
    }
    return 0;
}

LRESULT AreaGesture(HWND area, BoxState &state, WPARAM w, LPARAM l)
{
    GESTUREINFO gesture{};
    gesture.cbSize = sizeof gesture;
    if (GetGestureInfo(reinterpret_cast<HGESTUREINFO>(l), &gesture) == FALSE)
        return DefWindowProcW(area, WM_GESTURE, w, l);
    if (gesture.dwID == GID_ZOOM) {
        const auto distance = static_cast<double>(gesture.ullArguments);
        // The first message of a pinch has nothing to compare with and only records the distance.
        // From 200 to 250 the factor is then 1.25.
        if ((gesture.dwFlags & GF_BEGIN) == 0 && state.gestureDistance > 0) {
            // The gesture's location, between the fingers, comes in screen coordinates.
            POINT centre{ gesture.ptsLocation.x, gesture.ptsLocation.y };
            ScreenToClient(area, &centre);
            ZoomAbout(state, centre.x, centre.y, distance / state.gestureDistance);
        }
        state.gestureDistance = distance;
        // A gesture handled here must have its handle closed here; for the others DefWindowProcW
        // does that.
        CloseGestureInfoHandle(reinterpret_cast<HGESTUREINFO>(l));
        return 0;
    }
    return DefWindowProcW(area, WM_GESTURE, w, l);
}

LRESULT CALLBACK AreaProcedure(HWND area, UINT message, WPARAM w, LPARAM l)
{
    // Messages sent while the window is being created come before CreateBoxControls has stored the
    // state, and get the default treatment.
    if (GetWindowLongPtrW(area, GWLP_USERDATA) == 0)
        return DefWindowProcW(area, message, w, l);
    BoxState &state = StateOf(area);
    switch (message) {
    case WM_GETDLGCODE:
        // The arrows and Space are the crosshair's; Tab, Return and Escape stay the box's.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_PAINT:
        Paint(area, state);
        return 0;
    case WM_ERASEBKGND:
        // Says the background is done: Paint covers the whole area, and erasing first would only
        // flicker.
        return 1;
    case WM_SIZE:
        if (state.fitted)
            Fit(state);
        else
            KeepInView(state);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(area, nullptr, FALSE); // the crosshair shows while the photo has the focus
        return 0;
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
        return AreaPointer(area, state, message, l);
    case WM_CAPTURECHANGED:
        // The press is over when another window takes the mouse (Alt+Tab, say).
        state.pressing = false;
        state.panning = false;
        return 0;
    case WM_MOUSEWHEEL: {
        // Unlike the button messages, the wheel gives its position in screen coordinates.
        POINT at{ static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l)) };
        ScreenToClient(area, &at);
        // 120 is one notch, so two notches back give 1.25 to the power -2 = 0.64, and finer wheels
        // zoom by fractions of a step.
        ZoomAbout(state, at.x, at.y, std::pow(ZoomStep, GET_WHEEL_DELTA_WPARAM(w) / 120.0));
        return 0;
    }
    case WM_KEYDOWN:
        return AreaKey(area, state, w, l);
    case WM_GESTURE:
        return AreaGesture(area, state, w, l);
    default:
        return DefWindowProcW(area, message, w, l);
    }
}

// Lets pasting, Backspace and the zoom keys work while a button has the focus; other keys and
// messages go on to the button. Its data is the BoxState given to SetWindowSubclass.
LRESULT CALLBACK ButtonKeys(HWND button, UINT message, WPARAM w, LPARAM l, UINT_PTR /*id*/,
                            DWORD_PTR data)
{
    if (message == WM_KEYDOWN && PhotoKey(*reinterpret_cast<BoxState *>(data), w))
        return 0;
    return DefSubclassProc(button, message, w, l);
}

void RegisterAreaClass(HINSTANCE instance)
{
    WNDCLASSEXW area{};
    area.cbSize = sizeof area;
    area.lpfnWndProc = AreaProcedure;
    area.hInstance = instance;
    area.hCursor = LoadCursorW(nullptr, IDC_CROSS);
    area.lpszClassName = PhotoAreaClass;
    RegisterClassExW(&area); // a second registration fails harmlessly
}

// The box around a photo area of its share of the owner's monitor's work area, centred there.
layout::PhotoBoxLayout LayOut(HWND box, HWND owner, int dpi)
{
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT work = monitor.rcWork;
    // Rounded up, so that going to twips and back does not lose a pixel. At 96 DPI, 960 pixels are
    // 10 inches, or 14400 twips.
    const auto twips = [dpi](double pixels) {
        return static_cast<int>(std::ceil(pixels * layout::TwipsPerInch / dpi));
    };
    const layout::PhotoBoxLayout layout = layout::LayOutPhotoBox(
            twips((work.right - work.left) * layout::PhotoAreaShare),
            twips((work.bottom - work.top) * layout::PhotoAreaShare));
    const int width = ToPixels(layout.width, dpi);
    const int height = ToPixels(layout.height, dpi);
    RECT client;
    RECT frame;
    GetClientRect(box, &client);
    GetWindowRect(box, &frame);
    // The frame's own share is found from the box as it stands: 316 outside and 300 inside mean 16
    // of border, so a wanted inside of 900 needs 900 + 16 = 916.
    const int frameWidth = frame.right - frame.left + width - client.right;
    const int frameHeight = frame.bottom - frame.top + height - client.bottom;
    // The lower limit of 0 keeps the title bar within the work area when the box is taller than
    // it.
    SetWindowPos(box, nullptr, work.left + (work.right - work.left - frameWidth) / 2,
                 work.top + std::max<LONG>(0, (work.bottom - work.top - frameHeight) / 2), frameWidth,
                 frameHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    return layout;
}

// The order of creation is also the order in which Tab goes through the controls and in which a
// label names its neighbour, so a new control's place here matters.
void CreateBoxControls(HWND box, BoxState &state, const layout::PhotoBoxLayout &layout)
{
    const auto child = [&](const wchar_t *className, const std::wstring &text, DWORD style,
                           DWORD exStyle, int id, const layout::TwipsRect &rect) {
        HWND control = Child(box, className, text, style, exStyle, id);
        Place(control, rect, state.dpi);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(state.font), FALSE);
        return control;
    };
    constexpr DWORD label = WS_VISIBLE | SS_LEFT | SS_NOPREFIX;
    child(WC_STATICW, L"", label, 0, IdPhotoInstruction, layout.instruction);
    // Windows names the photo by the label just before it: its name, never shown.
    child(WC_STATICW, Wide(texts::PhotoAreaName), SS_LEFT | SS_NOPREFIX, 0, 0, layout.photo);
    // The class has to exist before the next line creates a window of it.
    RegisterAreaClass(reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(box, GWLP_HINSTANCE)));
    state.area = child(PhotoAreaClass, Wide(texts::PhotoAreaName), WS_VISIBLE | WS_TABSTOP, 0,
                       IdPhotoArea, layout.photo);
    // From here on AreaProcedure answers for the photo; the messages sent during creation, placing
    // and font setting went to the default procedure.
    SetWindowLongPtrW(state.area, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&state));
    // A pinch is the one gesture: a finger's drag then comes as the mouse's, and pans both ways.
    std::array<GESTURECONFIG, 2> gestures{ { { GID_ZOOM, GC_ZOOM, 0 }, { GID_PAN, 0, GC_PAN } } };
    SetGestureConfig(state.area, 0, static_cast<UINT>(gestures.size()), gestures.data(),
                     sizeof(GESTURECONFIG));
    for (int i = 0; i < 3; ++i)
        child(WC_STATICW, L"", label, 0, IdPhotoPick1 + i, layout.picks[i]);
    // A braced list is evaluated from left to right, so the buttons are made, and reached by Tab,
    // in the order written.
    const std::array<HWND, 3> buttons{
        child(WC_BUTTONW, Wide(texts::ChoosePhotoCaption), WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
              0, IdPhotoChoose, layout.choose),
        child(WC_BUTTONW, Wide(texts::OkCaption), WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0,
              IDOK, layout.ok),
        child(WC_BUTTONW, Wide(texts::CancelCaption), WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0,
              IDCANCEL, layout.cancel)
    };
    for (HWND button : buttons)
        SetWindowSubclass(button, ButtonKeys, 1, reinterpret_cast<DWORD_PTR>(&state));
    // What each pick is, spoken: shown, but of no size, so that screen readers take its news.
    Child(box, WC_STATICW, L"", WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, IdPhotoAnnouncer);
}

INT_PTR CALLBACK BoxProcedure(HWND box, UINT message, WPARAM w, LPARAM l)
{
    switch (message) {
    case WM_INITDIALOG: {
        auto *state = reinterpret_cast<BoxState *>(l);
        // Stored before the controls are made, because the command and drop messages read it from
        // here.
        SetWindowLongPtrW(box, DWLP_USER, l);
        SetWindowTextW(box, Wide(texts::PhotoCaption).c_str());
        // LayOut gives the box its final size as the argument is evaluated, before the first
        // control is placed.
        CreateBoxControls(box, *state, LayOut(box, GetWindow(box, GW_OWNER), state->dpi));
        DragAcceptFiles(box, TRUE);
        ShowPicks(box, *state);
        SetFocus(GetDlgItem(box, IdPhotoChoose));
        return FALSE; // the focus is set
    }
    case WM_COMMAND: {
        auto &state = *reinterpret_cast<BoxState *>(GetWindowLongPtrW(box, DWLP_USER));
        if (LOWORD(w) == IdPhotoChoose && HIWORD(w) == BN_CLICKED) {
            ChooseFile(box, state);
            return TRUE;
        }
        if (LOWORD(w) == IDOK) { // OK, or Return where the focus is not on a button
            // ShowPicks disables OK until the picks are complete; the test here also covers a
            // command that comes another way, so chosen is not taken from unfinished picks.
            if (!state.picks.Complete())
                return TRUE;
            state.chosen = state.picks.Selection();
            EndDialog(box, IDOK);
            return TRUE;
        }
        if (LOWORD(w) == IDCANCEL) { // キャンセル, Escape and the close button
            EndDialog(box, IDCANCEL);
            return TRUE;
        }
        break;
    }
    case WM_DROPFILES: {
        auto &state = *reinterpret_cast<BoxState *>(GetWindowLongPtrW(box, DWLP_USER));
        auto *drop = reinterpret_cast<HDROP>(w);
        std::wstring path(MAX_PATH * 4, L'\0');
        // The first dropped file only, cut to the length the call returns, which is 0 if it fails.
        path.resize(DragQueryFileW(drop, 0, path.data(), static_cast<UINT>(path.size())));
        // The path is copied, so the drop is released before Take, which may wait on a message
        // box.
        DragFinish(drop);
        Take(box, state, path.empty() ? Loaded{ std::nullopt, Problem::NotAnImage } : LoadFile(path));
        return TRUE;
    }
    default:
        break;
    }
    return FALSE;
}

} // namespace

// Runs the box until it is closed. The result is empty after a cancel or if the box ends with
// anything but IDOK. The font has to last until this returns.
std::optional<BandSelection> AskPhotoColours(HWND owner, int dpi, HFONT font)
{
    auto state = std::make_unique<BoxState>();
    state->dpi = dpi;
    state->font = font;
    // Does not return before the box is gone, so the pointer handed over stays valid for as long
    // as its windows use it.
    if (ShowModalBox(owner, BoxProcedure, reinterpret_cast<LPARAM>(state.get())) != IDOK)
        return std::nullopt;
    return state->chosen;
}

} // namespace makimakin::win32
