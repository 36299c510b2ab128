#include "window/win32/form1.h"

#include <commctrl.h>
#include <windows.h>

// The program's entry point: the form, and nothing else, runs until it is closed.
int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE /*hPrevInstance*/, PWSTR /*lpCmdLine*/,
                    int nShowCmd)
{
    // The version 6 controls the manifest asks for.
    INITCOMMONCONTROLSEX controls{ sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES };
    InitCommonControlsEx(&controls);
    return makimakin::win32::Form1::Run(hInstance, nShowCmd);
}
