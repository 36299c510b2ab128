#include "window/win32/form1.h"
#include "window/win32/vectordrawing.h"

#include <commctrl.h>
#include <objbase.h>
#include <windows.h>

namespace {

// COM on the program's one thread, for as long as the form runs.
class ComLifetime
{
public:
    ComLifetime()
        : started_(SUCCEEDED(
                CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)))
    { }
    ~ComLifetime()
    {
        if (started_)
            CoUninitialize();
    }
    ComLifetime(const ComLifetime &) = delete;
    ComLifetime &operator=(const ComLifetime &) = delete;
    ComLifetime(ComLifetime &&) = delete;
    ComLifetime &operator=(ComLifetime &&) = delete;

private:
    bool started_;
};

} // namespace

// The program's entry point: the form, and nothing else, runs until it is closed.
int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE /*hPrevInstance*/, PWSTR /*lpCmdLine*/,
                    int nShowCmd)
{
    // The version 6 controls the manifest asks for.
    INITCOMMONCONTROLSEX controls{ sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES };
    InitCommonControlsEx(&controls);
    // COM, for the file chooser, WIC's decoders and telling screen readers what changed.
    const ComLifetime com;
    // The drawing at any DPI but 96 is drawn with GDI+.
    const makimakin::win32::GdiplusLifetime gdiplus;
    return makimakin::win32::Form1::Run(hInstance, nShowCmd);
}
