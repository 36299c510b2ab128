#include "window/win32/form1.h"
#include "window/win32/vectordrawing.h"

#include <commctrl.h>
#include <objbase.h>
#include <windows.h>

// The program's entry point: the form, and nothing else, runs until it is closed.
int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE /*hPrevInstance*/, PWSTR /*lpCmdLine*/,
                    int nShowCmd)
{
    // The version 6 controls the manifest asks for.
    INITCOMMONCONTROLSEX controls{ sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES };
    InitCommonControlsEx(&controls);
    // COM, for the file chooser and for telling screen readers what changed.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    // The drawing at any DPI but 96 is drawn with GDI+.
    const makimakin::win32::GdiplusLifetime gdiplus;
    const int code = makimakin::win32::Form1::Run(hInstance, nShowCmd);
    if (SUCCEEDED(com))
        CoUninitialize();
    return code;
}
