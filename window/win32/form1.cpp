#include "window/win32/form1.h"

#include "core/colourcode.h"
#include "core/evaluation.h"
#include "window/drawing.h"
#include "window/layout.h"
#include "window/reverselookup.h"
#include "window/texts.h"
#include "window/win32/controlids.h"
#include "window/win32/controls.h"
#include "window/win32/dpi.h"
#include "window/win32/picturebox.h"
#include "window/win32/resources.h"
#include "window/win32/photobox.h"
#include "window/win32/reversebox.h"
#include "window/win32/unicode.h"

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace makimakin::win32 {

namespace {

// Resizable, with system menu and minimise box but no maximise box.
constexpr DWORD FormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_THICKFRAME
        | WS_CLIPCHILDREN;

std::string LocaleText(LCTYPE type, const char *fallback)
{
    std::array<wchar_t, 16> text{};
    const int length
            = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, text.data(), int(text.size()));
    if (length <= 1)
        return fallback;
    return Utf8(std::wstring_view(text.data(), std::size_t(length - 1)));
}

// The user's locale's separators, read each time: the user may change them while it runs.
NumberSeparators UserSeparators()
{
    return { LocaleText(LOCALE_SDECIMAL, "."), LocaleText(LOCALE_STHOUSAND, ",") };
}

Pixels LoadDrawing(HINSTANCE instance)
{
    HRSRC resource = FindResourceW(instance, MAKEINTRESOURCEW(MAKIMAKIN_IDR_DRAWING),
                                   MAKEINTRESOURCEW(10)); // RT_RCDATA
    HGLOBAL loaded = resource != nullptr ? LoadResource(instance, resource) : nullptr;
    const void *data = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (data == nullptr)
        return {};
    const std::string_view text(static_cast<const char *>(data),
                                SizeofResource(instance, resource));
    return DecodeXpm(text).value_or(Pixels{});
}

} // namespace

int Form1::Run(HINSTANCE instance, int show)
{
    Form1 form;
    form.instance_ = instance;
    form.drawing_ = LoadDrawing(instance);

    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = Form1ClassName;
    windowClass.hIcon = static_cast<HICON>(
            LoadImageW(instance, MAKEINTRESOURCEW(MAKIMAKIN_IDI_ICON), IMAGE_ICON,
                       GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
    windowClass.hIconSm = static_cast<HICON>(
            LoadImageW(instance, MAKEINTRESOURCEW(MAKIMAKIN_IDI_ICON), IMAGE_ICON,
                       GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    if (RegisterClassExW(&windowClass) == 0 || !PictureBox::Register(instance))
        return 1;

    // The menu bar's three items are commands on the bar itself.
    HMENU menu = CreateMenu();
    AppendMenuW(menu, MF_STRING, IdVer, Wide(texts::VerCaption).c_str());
    AppendMenuW(menu, MF_STRING, IdReverse, Wide(texts::ReverseCaption).c_str());
    AppendMenuW(menu, MF_STRING, IdPhoto, Wide(texts::PhotoCaption).c_str());

    // The loop sees Tab and the arrow keys for the controls; WS_EX_CONTROLPARENT lets the
    // dialog manager reach the controls inside the picture box.
    form.window_
            = CreateWindowExW(WS_EX_CONTROLPARENT, Form1ClassName, Wide(identity::Name).c_str(),
                              FormStyle, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                              nullptr, menu, instance, &form);
    if (form.window_ == nullptr)
        return 1;
    form.CreateControls();
    form.ApplyDpi(WindowDpi(form.window_));
    form.CentreOnWorkArea();
    ShowWindow(form.window_, show);
    UpdateWindow(form.window_);
    SetFocus(form.Picture1);

    MSG message;
    BOOL got;
    while ((got = GetMessageW(&message, nullptr, 0, 0)) != 0) {
        if (got == -1)
            return 1;
        if (form.HandleTab(message) || IsDialogMessageW(form.window_, &message) != 0)
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

void Form1::CreateControls()
{
    constexpr DWORD label = WS_VISIBLE | SS_LEFT | SS_NOPREFIX; // SS_LEFT wraps words
    Label2 = Child(window_, WC_STATICW, Wide(texts::Instruction), label, 0, IdLabel2);
    Picture1 = PictureBox::Create(window_, IdPicture1, &drawing_);
    // The result is one line, centred down its field as the other front ends show it.
    Label1 = Child(window_, WC_STATICW, L"", label | SS_CENTERIMAGE, WS_EX_CLIENTEDGE, IdLabel1);

    // Inside the picture box, in Tab order. Windows names a list by the label just before
    // it; these labels are never shown.
    Command1 = Child(Picture1, WC_BUTTONW, Wide(texts::CalculateCaption),
                     WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, IdCommand1);
    Child(Picture1, WC_STATICW, Wide(texts::Combo1Name), SS_LEFT | SS_NOPREFIX, 0, IdCombo1Name);
    Combo1 = ColourList(Picture1, IdCombo1, DigitList());
    Child(Picture1, WC_STATICW, Wide(texts::Combo2Name), SS_LEFT | SS_NOPREFIX, 0, IdCombo2Name);
    Combo2 = ColourList(Picture1, IdCombo2, DigitList());
    Child(Picture1, WC_STATICW, Wide(texts::Combo3Name), SS_LEFT | SS_NOPREFIX, 0, IdCombo3Name);
    Combo3 = ColourList(Picture1, IdCombo3, MultiplierList());

    const layout::Rgb yellow = layout::ResultBackground;
    resultBrush_ = CreateSolidBrush(RGB(yellow.red, yellow.green, yellow.blue));
}

void Form1::ApplyDpi(int dpi)
{
    dpi_ = dpi;
    const std::array<HFONT, 3> oldFonts{ defaultFont_, buttonFont_, resultFont_ };
    defaultFont_ = DialogFont(dpi);
    buttonFont_ = GothicFont(layout::ButtonFontPointSize, FW_NORMAL, dpi);
    resultFont_ = GothicFont(layout::ResultFontPointSize, FW_BOLD, dpi);
    for (HWND control : { Label2, Combo1, Combo2, Combo3 })
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(defaultFont_), TRUE);
    for (HWND list : { Combo1, Combo2, Combo3 })
        FitListEntries(list);
    SendMessageW(Command1, WM_SETFONT, reinterpret_cast<WPARAM>(buttonFont_), TRUE);
    SendMessageW(Label1, WM_SETFONT, reinterpret_cast<WPARAM>(resultFont_), TRUE);
    for (const HFONT font : oldFonts) {
        if (font != nullptr)
            DeleteObject(font);
    }

    Place(Label2, layout::Label2, dpi);
    Place(Picture1, layout::Picture1, dpi);
    Place(Label1, layout::Label1, dpi);
    PlaceList(Combo1, layout::Combo1, dpi);
    PlaceList(Combo2, layout::Combo2, dpi);
    PlaceList(Combo3, layout::Combo3, dpi);
    Place(Command1, layout::Command1, dpi);
    PictureBox::SetDpi(Picture1, dpi);
    SetClientSize();
}

// The client area below the menu bar has its fixed size; the frame and the menu bar take
// what they need, which is measured rather than computed, as the menu bar may wrap.
void Form1::SetClientSize()
{
    const int width = ToPixels(layout::ClientWidth, dpi_);
    const int height = ToPixels(layout::ClientHeight, dpi_);
    for (int attempt = 0; attempt < 3; ++attempt) {
        RECT client;
        RECT frame;
        GetClientRect(window_, &client);
        GetWindowRect(window_, &frame);
        const int dx = width - client.right;
        const int dy = height - client.bottom;
        if (dx == 0 && dy == 0)
            return;
        SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left + dx,
                     frame.bottom - frame.top + dy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void Form1::CentreOnWorkArea()
{
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT work = monitor.rcWork;
    RECT frame;
    GetWindowRect(window_, &frame);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    // On a work area too small for it, the title bar stays inside, where it can be reached.
    SetWindowPos(window_, nullptr,
                 std::max(work.left, work.left + (work.right - work.left - width) / 2),
                 std::max(work.top, work.top + (work.bottom - work.top - height) / 2), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Tab and Shift+Tab go round the picture box, the button and the three lists, in that
// order; the dialog manager alone would pass over the picture box, which holds the others.
bool Form1::HandleTab(const MSG &message)
{
    if (message.message != WM_KEYDOWN || message.wParam != VK_TAB)
        return false;
    if (message.hwnd != window_ && IsChild(window_, message.hwnd) == 0)
        return false;
    const std::array<HWND, 5> order{ Picture1, Command1, Combo1, Combo2, Combo3 };
    constexpr int count = static_cast<int>(order.size());
    HWND focus = GetFocus();
    int current = -1;
    for (int i = 0; i < count; ++i) {
        if (order[i] == focus || (i > 0 && IsChild(order[i], focus) != 0))
            current = i;
    }
    if (current < 0) {
        // Somewhere else on the form: the picture box contains everything in the cycle.
        current = IsChild(Picture1, focus) != 0 ? 0 : count - 1;
    }
    if (current >= 2 && SendMessageW(order[current], CB_GETDROPPEDSTATE, 0, 0) != 0)
        SendMessageW(order[current], CB_SHOWDROPDOWN, FALSE, 0);
    const int step = GetKeyState(VK_SHIFT) < 0 ? count - 1 : 1;
    SetFocus(order[(current + step) % count]);
    return true;
}

void Form1::Command1_Click()
{
    const BandSelection selection{ WindowText(Combo1), WindowText(Combo2), WindowText(Combo3) };
    const EvaluationOutcome outcome = EvaluateSelection(selection, UserSeparators());
    if (std::holds_alternative<MissingSelection>(outcome)) {
        ShowMissingSelectionWarning();
        return;
    }
    Announce(Label1, Wide(std::get<Result>(outcome).text));
}

void Form1::ver_Click()
{
    ShowAboutBox();
}

// 逆引き: the lists take the colours of the typed value and 計算 shows it, or a box says why
// there are none and nothing changes. A value the marks cannot state brings the box back with
// the text as typed, to correct.
void Form1::reverse_Click()
{
    std::optional<std::string> typed;
    while ((typed = AskReverseValue(window_, dpi_, defaultFont_, typed.value_or("")))) {
        const ReverseLookupAnswer answer = ReverseLookUp(*typed, UserSeparators());
        if (const auto *message = std::get_if<ReverseLookupMessage>(&answer)) {
            // Text that is no value is the user's slip, warned of as a missing colour is; a
            // value the marks cannot state is only information.
            const bool unreadable = message->kind == MessageKind::Unreadable;
            ShowMessage(message->text, texts::ReverseCaption,
                        (unreadable ? MB_ICONEXCLAMATION : MB_ICONINFORMATION) | MB_OK);
            if (unreadable)
                return;
            continue;
        }
        ChooseColours(std::get<BandSelection>(answer));
        return;
    }
}

// 写真: the lists take the colours read from a photo, and 計算 shows them.
void Form1::photo_Click()
{
    if (const auto selection = AskPhotoColours(window_, dpi_, defaultFont_))
        ChooseColours(*selection);
}

// Colours chosen for the user go into the lists, and 計算 shows what they mean.
void Form1::ChooseColours(const BandSelection &selection)
{
    for (const auto &[combo, text] :
         { std::pair{ Combo1, &selection.first }, std::pair{ Combo2, &selection.second },
           std::pair{ Combo3, &selection.multiplier } }) {
        const LRESULT index = SendMessageW(combo, CB_FINDSTRINGEXACT, WPARAM(-1),
                                           reinterpret_cast<LPARAM>(Wide(*text).c_str()));
        SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }
    ShowMarkColours();
    Command1_Click();
}

// Each mark on the drawing in the colour its list shows, white while it shows none.
void Form1::ShowMarkColours()
{
    PictureBox::SetMarkChoices(Picture1,
                               { drawing::ChosenColour(WindowText(Combo1)),
                                 drawing::ChosenColour(WindowText(Combo2)),
                                 drawing::ChosenColour(WindowText(Combo3)) });
}

void Form1::ShowMissingSelectionWarning()
{
    ShowMessage(texts::MissingSelectionText, texts::MissingSelectionTitle,
                MB_ICONEXCLAMATION | MB_OK);
}

void Form1::ShowAboutBox()
{
    ShowMessage(texts::AboutText(), texts::AboutTitle, MB_ICONINFORMATION | MB_OK);
}

void Form1::ShowMessage(std::string_view text, std::string_view title, UINT style)
{
    // The form gives the focus back to its control as it is activated again (WM_ACTIVATE).
    MessageBoxW(window_, Wide(text).c_str(), Wide(title).c_str(), style);
}

LRESULT CALLBACK Form1::Procedure(HWND window, UINT message, WPARAM w, LPARAM l)
{
    if (message == WM_NCCREATE) {
        auto *form = static_cast<Form1 *>(reinterpret_cast<CREATESTRUCTW *>(l)->lpCreateParams);
        form->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto *form = reinterpret_cast<Form1 *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    return form != nullptr ? form->Handle(message, w, l) : DefWindowProcW(window, message, w, l);
}

// The menu's commands, 計算, and the lists' choices; false for what the form leaves alone.
bool Form1::HandleCommand(WPARAM w, LPARAM l)
{
    const UINT id = LOWORD(w);
    const UINT code = HIWORD(w);
    if (l == 0 && code == 0 && id == IdVer) {
        ver_Click();
        return true;
    }
    if (l == 0 && code == 0 && id == IdReverse) {
        reverse_Click();
        return true;
    }
    if (l == 0 && code == 0 && id == IdPhoto) {
        photo_Click();
        return true;
    }
    if (id == IdCommand1 && code == BN_CLICKED) {
        Command1_Click();
        return true;
    }
    if (id != IdCombo1 && id != IdCombo2 && id != IdCombo3)
        return false;
    // A list's choice, and the choice it falls back to when its drop-down is cancelled.
    if (code == CBN_SELCHANGE || code == CBN_CLOSEUP)
        ShowMarkColours();
    // The marks took their colours while the dropped-down list was over the drawing; under
    // Wine what it covered can come back as it was before, so the drawing is drawn again once
    // the list has gone.
    if (code == CBN_CLOSEUP)
        InvalidateRect(Picture1, nullptr, FALSE);
    return true;
}

LRESULT Form1::Handle(UINT message, WPARAM w, LPARAM l)
{
    switch (message) {
    case WM_COMMAND:
        if (HandleCommand(w, l))
            return 0;
        break;
    case WM_ACTIVATE:
        // As a dialog does: the control that had the focus when the form lost its activation
        // (to a message box, or another program) gets it back, not the form itself.
        if (LOWORD(w) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus != nullptr && IsChild(window_, focus) != 0)
                lastFocus_ = focus;
        } else if (HIWORD(w) == 0) { // not minimised
            SetFocus(lastFocus_ != nullptr && IsWindow(lastFocus_) != 0 ? lastFocus_ : Picture1);
        }
        return 0;
    case WM_DRAWITEM: {
        const auto *item = reinterpret_cast<const DRAWITEMSTRUCT *>(l);
        if (item->CtlType != ODT_COMBOBOX)
            break;
        // As far from the left edge as a list drawn by the system: one pixel at 96 DPI.
        DrawListEntry(*item, ToPixels(layout::TwipsPerPixel, dpi_));
        return TRUE;
    }
    case WM_CTLCOLORSTATIC:
        if (reinterpret_cast<HWND>(l) == Label1) {
            HDC dc = reinterpret_cast<HDC>(w);
            const layout::Rgb yellow = layout::ResultBackground;
            SetBkColor(dc, RGB(yellow.red, yellow.green, yellow.blue));
            const layout::Rgb text = layout::ResultText;
            SetTextColor(dc, RGB(text.red, text.green, text.blue));
            return reinterpret_cast<LRESULT>(resultBrush_);
        }
        break;
    case WM_DPICHANGED: {
        const auto *suggested = reinterpret_cast<const RECT *>(l);
        SetWindowPos(window_, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        ApplyDpi(HIWORD(w));
        return 0;
    }
    case WM_DESTROY:
        for (HGDIOBJ object :
             { static_cast<HGDIOBJ>(defaultFont_), static_cast<HGDIOBJ>(buttonFont_),
               static_cast<HGDIOBJ>(resultFont_), static_cast<HGDIOBJ>(resultBrush_) })
            DeleteObject(object);
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window_, message, w, l);
}

} // namespace makimakin::win32
