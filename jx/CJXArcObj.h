#pragma once

// An arc of the ellipse in its box, from the start point to the end point,
// drawn with the object's pen.

#include "jx/CJXObj.h"

class CJXArcObj : public CJXObj {
public:
    CJXArcObj(const RECT& rect, const LOGPEN* pen, const POINT& start, const POINT& end);

    void Draw(CDC* pDC) override;
    void EditProperties() override;

    CPoint m_ptStart;
    CPoint m_ptEnd;
};
