#pragma once

// The print list's objects: the base draws lines, rectangles and ellipses
// from its pen, brush and box; subclasses add arcs, texts and the objects
// the caller draws through callbacks. Each object knows its place in the
// list (position and size in list units), which page tiling reads.

#include "jx/jx.h"
#include "platform/base/CObject.h"
#include "platform/base/CPoint.h"
#include "platform/base/CRect.h"
#include "platform/base/CSize.h"

class CDC;

class CJXObj : public CObject {
    DECLARE_DYNCREATE(CJXObj)
public:
    // A base object (JX_OBJ_BASE) with the default pen and brush.
    CJXObj();
    // A line (its two ends in `rect`), rectangle or ellipse; an absent pen
    // or brush keeps the default with its has- flag 0. The extent follows
    // from the box.
    CJXObj(int type, const RECT& rect, const LOGPEN* pen, const LOGBRUSH* brush);
    ~CJXObj() override = default;

    // Lines, rectangles and ellipses; other kinds draw nothing here.
    virtual void Draw(CDC* pDC);
    // Offset (0, 0), position the box's top-left, size its width and height
    // (negative for a line drawn right to left or bottom to top).
    virtual CSize ComputeExtent();
    // The kind's property dialog, then the extent again.
    virtual void EditProperties();

    int m_nType = JX_OBJ_BASE;
    BOOL m_bHasPen = FALSE;
    LOGPEN m_logPen{};
    BOOL m_bHasBrush = FALSE;
    LOGBRUSH m_logBrush{};
    CRect m_rect;
    CPoint m_ptOffset;
    CPoint m_ptPosition;
    CSize m_size;
    JX_DRAWPROC m_pfnDraw = nullptr;
    JX_CLASSDRAWPROC m_pfnClassDraw = nullptr;
    JX_PREPAREPROC m_pfnPrepare = nullptr;
    void* m_pUserData = nullptr;

protected:
    void SetPen(const LOGPEN* pen);
    void SetBrush(const LOGBRUSH* brush);
};
