#pragma once

#include "core/evaluation.h"
#include "window/xpm.h"

#include <windows.h>

#include <array>
#include <string_view>

namespace makimakin::win32 {

// The program's one window and its three commands, made of the standard controls.
class Form1
{
public:
    // Creates the window, shows it centred and runs the message loop until it is closed;
    // returns the loop's exit code.
    static int Run(HINSTANCE instance, int show);

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l);
    LRESULT Handle(UINT message, WPARAM w, LPARAM l);
    bool HandleCommand(WPARAM w, LPARAM l);

    void CreateControls();
    void ApplyDpi(int dpi);
    void SetClientSize();
    void CentreOnWorkArea();
    bool HandleTab(const MSG &message);

    void Command1_Click();
    void ver_Click();
    void reverse_Click();
    void photo_Click();
    void ChooseColours(const BandSelection &selection);
    void ShowMarkColours();
    void ShowMissingSelectionWarning();
    void ShowAboutBox();
    void ShowMessage(std::string_view text, std::string_view title, UINT style);

    HINSTANCE instance_ = nullptr;
    HWND window_ = nullptr;
    HWND Label2 = nullptr;
    HWND Picture1 = nullptr;
    HWND Label1 = nullptr;
    HWND Combo1 = nullptr;
    HWND Combo2 = nullptr;
    HWND Combo3 = nullptr;
    HWND Command1 = nullptr;
    HWND lastFocus_ = nullptr; // the control to give the focus back to on activation
    HFONT defaultFont_ = nullptr;
    HFONT buttonFont_ = nullptr;
    HFONT resultFont_ = nullptr;
    HBRUSH resultBrush_ = nullptr;
    int dpi_ = USER_DEFAULT_SCREEN_DPI;
    Pixels drawing_;
};

} // namespace makimakin::win32
