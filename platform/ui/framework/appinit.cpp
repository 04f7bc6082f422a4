/*
 * Hands out one static state, built on first use; the other calls do nothing.
 */
#include "platform/ui/framework/appinit.h"

AFX_MODULE_STATE* AfxGetModuleState()
{
    static AFX_MODULE_STATE state;
    return &state;
}

BOOL AfxOleInit()
{
    return TRUE;
}

void AfxEnableControlContainer()
{
}

BOOL Enable3dControls()
{
    return TRUE;
}
