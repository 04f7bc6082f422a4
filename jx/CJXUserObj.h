#pragma once

// An object the caller draws through a plain draw callback (JX_OBJ_USEROBJ).
// Its offset, position and size are those of the add call; the engine calls
// the callback for every page it draws.

#include "jx/CJXObj.h"

class CJXUserObj : public CJXObj {
public:
    CJXUserObj(int offsetX, int offsetY, int x, int y, int cx, int cy, JX_DRAWPROC pfnDraw);

    void EditProperties() override;
};
