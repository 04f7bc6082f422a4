#pragma once

// An object the caller draws through a draw callback with its user data,
// optionally prepared through a prepare callback once the list is laid out:
// JX_OBJ_USERCLASS, JX_OBJ_GISCLASS (a map) or JX_OBJ_TABLE, which differ in
// where the engine puts the viewport origin before the callback.

#include "jx/CJXObj.h"

class CJXUserClass : public CJXObj {
    DECLARE_DYNAMIC(CJXUserClass)
public:
    CJXUserClass(int type, int offsetX, int offsetY, int x, int y, int cx, int cy, JX_CLASSDRAWPROC pfnDraw,
                 JX_PREPAREPROC pfnPrepare, void* pUserData);

    // The "User Properties" dialog; the extent is not computed again.
    void EditProperties() override;

    // The "&Clip Inside Data" setting of the kind, kept for the process;
    // nothing else reads it.
    static BOOL s_bClipInsideData;
};
