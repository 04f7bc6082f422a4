#pragma once

// The framework's start-up calls that set up what this platform does not
// have: OLE (there are no OLE servers or containers here), the control
// container for ActiveX controls, and the 3-D look of the controls (Qt's
// controls always have it). A program makes them as it would on Windows and
// they answer as there when all is well. The module state keeps its version
// word, which a program may set and nothing here reads.
//
// Kept: the calls and their results, the module state's version word.
// Left out: everything they would set up.

#include "platform/base/wintypes.h"

struct AFX_MODULE_STATE {
    DWORD m_dwVersion = 0x0600;
};

// The program's one module state.
AFX_MODULE_STATE* AfxGetModuleState();

// TRUE.
BOOL AfxOleInit();
void AfxEnableControlContainer();
// TRUE (the framework's CWinApp::Enable3dControls).
BOOL Enable3dControls();
