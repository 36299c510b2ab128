#pragma once

#include <windows.h>

// The form's sizes at the DPI it is shown at: the one conversion from the layout's twips to
// device pixels, the DPI of a window, and the fonts the form asks for at that DPI.
namespace makimakin::win32 {

// Twips (1/1440 inch) as device pixels at `dpi`.
int ToPixels(int twips, int dpi);

// The DPI a window is shown at: its monitor's where Windows tells it (Windows 10), else the
// desktop's one DPI.
int WindowDpi(HWND window);

// The layout's Japanese Gothic face at `points` and `weight`.
HFONT GothicFont(double points, int weight, int dpi);

// The system's dialog font (MS UI Gothic 9 pt on a Japanese Windows).
HFONT DialogFont(int dpi);

} // namespace makimakin::win32
