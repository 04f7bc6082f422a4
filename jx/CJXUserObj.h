#pragma once

// An object the caller draws through a plain draw callback (JX_OBJ_USEROBJ).
// Its offset, position and size are those of the add call; the engine calls
// the callback for every page it draws.

#include "jx/CJXObj.h"

class CJXUserObj : public CJXObj {
public:
    CJXUserObj(int offsetX, int offsetY, int x, int y, int cx, int cy, JX_DRAWPROC pfnDraw);

    // The "User Properties" dialog; the extent is not computed again.
    void EditProperties() override;

    // The "&Clip Inside Data" setting of the kind, kept for the process;
    // nothing else reads it.
    static BOOL s_bClipInsideData;
};
