#pragma once

// Resource ids, shared by the resource scripts and the code. The icon and the version
// record come from app/makimakin.rc; the manifest and the drawing from form1.rc.
#define MAKIMAKIN_IDI_ICON 1
#define MAKIMAKIN_IDR_DRAWING 2
