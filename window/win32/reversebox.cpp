/*
 * Runs a modal dialog that lets the user edit one string and hands the result back.
 * AskReverseValue keeps a BoxState in its own frame and passes its address through ShowModalBox to
 * BoxProcedure, which stores it in the window, so the handler for OK can find it again. The
 * controls are built in WM_INITDIALOG, and the box is then sized around them. OK writes the
 * field's text into the state before the dialog ends; Cancel leaves the state as it was.
 */
#include "window/win32/reversebox.h"

#include "window/layout.h"
#include "window/texts.h"
#include "window/win32/controlids.h"
#include "window/win32/controls.h"
#include "window/win32/dpi.h"
#include "window/win32/unicode.h"

#include <commctrl.h>

#include <array>

namespace makimakin::win32 {

namespace {

struct BoxState
{
    int dpi;
    HFONT font;
    std::string typed;
};

// Placing scales the twips by the state's DPI; the font is the caller's and is only lent to the
// control.
HWND BoxChild(HWND box, const BoxState &state, const wchar_t *className, const std::wstring &text,
              DWORD style, DWORD exStyle, int id, const layout::TwipsRect &rect)
{
    HWND control = Child(box, className, text, style, exStyle, id);
    Place(control, rect, state.dpi);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(state.font), FALSE);
    return control;
}

// The client area takes its size from the layout; the frame what it needs, measured.
void SizeAndCentre(HWND box, HWND owner, int dpi)
{
    const int width = ToPixels(layout::ReverseBoxWidth, dpi);
    const int height = ToPixels(layout::ReverseBoxHeight, dpi);
    RECT client;
    RECT frame;
    GetClientRect(box, &client);
    GetWindowRect(box, &frame);
    // Window size minus client size is what the frame takes. A window 200 wide with a client area
    // of 184, wanted at 300, becomes 200 + 300 - 184 = 316.
    const int frameWidth = frame.right - frame.left + width - client.right;
    const int frameHeight = frame.bottom - frame.top + height - client.bottom;
    RECT form;
    GetWindowRect(owner, &form);
    SetWindowPos(box, nullptr, form.left + (form.right - form.left - frameWidth) / 2,
                 form.top + (form.bottom - form.top - frameHeight) / 2, frameWidth, frameHeight,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// Creation order is also the Tab order: field, OK, then Cancel.
void CreateBoxControls(HWND box, const BoxState &state)
{
    constexpr DWORD label = SS_LEFT | SS_NOPREFIX;
    BoxChild(box, state, WC_STATICW, Wide(texts::ReverseHint), WS_VISIBLE | label, 0, IdReverseHint,
             layout::ReverseHint);
    // Windows names the field by the label just before it; this one is never shown, as the
    // hint above the field is what a sighted user reads.
    BoxChild(box, state, WC_STATICW, Wide(texts::ReverseFieldName), label, 0, IdReverseFieldName,
             layout::ReverseField);
    BoxChild(box, state, WC_EDITW, L"", WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE,
             IdReverseField, layout::ReverseField);
    BoxChild(box, state, WC_BUTTONW, Wide(texts::OkCaption),
             WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, IDOK, layout::ReverseOk);
    BoxChild(box, state, WC_BUTTONW, Wide(texts::CancelCaption),
             WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, IDCANCEL, layout::ReverseCancel);
}

INT_PTR CALLBACK BoxProcedure(HWND box, UINT message, WPARAM w, LPARAM l)
{
    switch (message) {
    case WM_INITDIALOG: {
        auto *state = reinterpret_cast<BoxState *>(l);
        // WM_COMMAND carries no pointer to the state, so it is kept in the dialog's user slot.
        SetWindowLongPtrW(box, DWLP_USER, l);
        SetWindowTextW(box, Wide(texts::ReverseCaption).c_str());
        CreateBoxControls(box, *state);
        SizeAndCentre(box, GetWindow(box, GW_OWNER), state->dpi);
        HWND field = GetDlgItem(box, IdReverseField);
        SetWindowTextW(field, Wide(state->typed).c_str());
        // Selects the whole text, so typing replaces the old value; this has to follow
        // SetWindowTextW.
        SendMessageW(field, EM_SETSEL, 0, -1);
        SetFocus(field);
        return FALSE; // the focus is set
    }
    case WM_COMMAND:
        if (LOWORD(w) == IDOK) {
            auto *state = reinterpret_cast<BoxState *>(GetWindowLongPtrW(box, DWLP_USER));
            // The field is read before EndDialog, while it surely still exists.
            state->typed = WindowText(GetDlgItem(box, IdReverseField));
            EndDialog(box, IDOK);
            return TRUE;
        }
        if (LOWORD(w) == IDCANCEL) { // キャンセル, Escape and the close button
            EndDialog(box, IDCANCEL);
            return TRUE;
        }
        break;
    default:
        break;
    }
    return FALSE;
}

} // namespace

std::optional<std::string> AskReverseValue(HWND owner, int dpi, HFONT font,
                                           const std::string &typed)
{
    BoxState state{ dpi, font, typed };
    // Any result but IDOK counts as no answer.
    if (ShowModalBox(owner, BoxProcedure, reinterpret_cast<LPARAM>(&state)) != IDOK)
        return std::nullopt;
    return state.typed;
}

} // namespace makimakin::win32
