/*
 * Flat C-style calls over the print engine that CPrintEngine::GetEngine returns. Apart from reset
 * and close, they go through Engine(), then read or write the engine's fields, run a dialog or
 * print step, or build an object and hand it to AddObject. No state is kept here: settings, print
 * list and printer DC all belong to the engine. Text calls return the laid-out size, while the
 * other adding calls return a status. Null output pointers are skipped, so a caller can ask for
 * just the values it needs.
 */
#include "jx/jx.h"

#include "jx/CJXArcObj.h"
#include "jx/CJXObj.h"
#include "jx/CJXTextObj.h"
#include "jx/CJXUserClass.h"
#include "jx/CJXUserObj.h"
#include "jx/CPrintEngine.h"
#include "jx/CPrintListEditDlg.h"
#include "jx/printtext.h"

#include <memory>

namespace {

constexpr int kOk = 0;
constexpr int kNoEngine = 2;
// JX_SetFixedPage's answer to a size with a zero side.
constexpr int kFixedPageZero = 100;

// The engine with its setup complete, or nullptr when there is none.
CPrintEngine* Engine()
{
    // CompleteSetup is called on every entry, not just the first, so it has to tolerate being
    // repeated.
    CPrintEngine* engine = CPrintEngine::GetEngine();
    if (engine)
        engine->CompleteSetup();
    return engine;
}

// Takes ownership of `obj`: it moves on to the engine, or is destroyed on return when there is no
// engine.
int AddShape(std::unique_ptr<CJXObj> obj)
{
    CPrintEngine* engine = Engine();
    if (!engine)
        return kNoEngine;
    return engine->AddObject(std::move(obj));
}

// Shared by the table, GIS and user class calls, which differ in `type` and in whether they have a
// prepare callback. The object is built only once an engine is known to exist.
int AddCallerDrawn(int type, int offsetX, int offsetY, int x, int y, int cx, int cy, JX_CLASSDRAWPROC pfnDraw,
                   JX_PREPAREPROC pfnPrepare, void* pUserData)
{
    CPrintEngine* engine = Engine();
    if (!engine)
        return kNoEngine;
    return engine->AddObject(
        std::make_unique<CJXUserClass>(type, offsetX, offsetY, x, y, cx, cy, pfnDraw, pfnPrepare, pUserData));
}

// Adds a text object (wrapped to [left, right) when `wrap`); its size, or
// (0, 0) when the text is empty, the list is not open or there is no engine.
SIZE AddText(LPCSTR text, int x, int y, const LOGFONT* font, const COLORREF* color, UINT flags, bool wrap,
             int right)
{
    CPrintEngine* engine = Engine();
    // Only the text calls test for an open list here; the other adding calls leave the matter to
    // AddObject.
    if (!engine || !engine->m_bListOpen)
        return SIZE{0, 0};
    // Built before the test for empty text, because the test reads the string the object holds,
    // not the caller's pointer.
    auto obj = std::make_unique<CJXTextObj>(text, x, y, font, color, flags);
    if (obj->m_strText.IsEmpty())
        return SIZE{0, 0};
    // Wrapping is laid out on the printer's DC, so lines break by the printer's font metrics and
    // not the screen's. It has to come before the size is read, as the size returned is that of
    // the wrapped text.
    if (wrap)
        obj->LayoutInRect(&engine->m_dcPrinter, x, right);
    // Copied out first, since `obj` is null once it has been moved into the engine. AddObject's
    // own result is not passed on; the caller sees just the size.
    const SIZE size = obj->m_size;
    engine->AddObject(std::move(obj));
    return size;
}

}  // namespace

extern "C" {

// ---------------------------------------------------------------------------
// Engine

int JX_ResetEngine()
{
    // Calls the class directly instead of Engine(), so a reset does not complete the setup of the
    // engine first. JX_CloseEngine does the same.
    CPrintEngine::ResetEngine();
    return kOk;
}

int JX_CloseEngine() { return CPrintEngine::CloseEngine() ? kOk : kNoEngine; }

int JX_PageSetupDlg()
{
    CPrintEngine* engine = Engine();
    if (!engine)
        return kNoEngine;
    engine->PageSetupDlg();
    return kOk;
}

int JX_PrintListEditDlg()
{
    CPrintEngine* engine = Engine();
    if (!engine)
        return kNoEngine;
    // Modal: the call returns once the dialog is closed, with kOk however it was closed.
    CPrintListEditDlg dlg(engine);
    dlg.DoModal();
    return kOk;
}

int JX_SetWindowPos(int left, int top, int right, int bottom)
{
    CPrintEngine* engine = Engine();
    if (!engine)
        return kNoEngine;
    engine->m_rectPreview = CRect(left, top, right, bottom);
    return kOk;
}

BOOL JX_ShowPageNumber(BOOL bShow)
{
    CPrintEngine* engine = Engine();
    if (!engine)
        return kNoEngine;
    // The old value is returned so that a caller can change the setting for a while and put it
    // back. JX_ShowBorder and JX_SetClippingMode work the same way.
    const BOOL previous = engine->m_bPageNumber;
    engine->m_bPageNumber = bShow;
    return previous;
}

BOOL JX_ShowBorder(BOOL bShow)
{
    CPrintEngine* engine = Engine();
    if (!engine)
        return kNoEngine;
    const BOOL previous = engine->m_bBorder;
    engine->m_bBorder = bShow;
    return previous;
}

BOOL JX_SetClippingMode(BOOL bClip)
{
    CPrintEngine* engine = Engine();
    if (!engine)
        return kNoEngine;
    const BOOL previous = engine->m_bClipping;
    engine->m_bClipping = bClip;
    return previous;
}

SIZE JX_GetTextSize(LPCSTR lpszText, const LOGFONT* pFont)
{
    // Called for its check and for completing the setup; the pointer is not needed, as
    // GetPrintTextSize takes only the text and font.
    if (!Engine())
        return SIZE{0, 0};
    return GetPrintTextSize(lpszText, pFont);
}

int JX_SetResizeablePage()
{
    CPrintEngine* engine = Engine();
    if (!engine)
        return kNoEngine;
    engine->m_bResizeable = TRUE;
    // An extent left by an earlier JX_SetFixedPage is cleared together with the mode.
    engine->m_sizePageExtent = CSize(0, 0);
    return kOk;
}

int JX_SetFixedPage(const SIZE* pSize)
{
    CPrintEngine* engine = Engine();
    if (!engine)
        return kNoEngine;
    // A null size changes nothing, the page mode included, and still counts as success.
    if (!pSize)
        return kOk;
    engine->m_bResizeable = FALSE;
    engine->m_sizePageExtent = CSize(pSize->cx, pSize->cy);
    // A zero side is reported but not refused, as the size and the fixed mode are already stored:
    // 0 x 500 returns 100, 400 x 500 returns 0.
    return pSize->cx == 0 || pSize->cy == 0 ? kFixedPageZero : kOk;
}

CDC* JX_GetDC()
{
    CPrintEngine* engine = Engine();
    // Points at a member of the engine: the caller must not delete it or keep it longer than the
    // engine lives.
    return engine ? &engine->m_dcPrinter : nullptr;
}

// ---------------------------------------------------------------------------
// Page and printer settings

int JX_GetPagesNumber(int* pAcross, int* pDown)
{
    CPrintEngine* engine = Engine();
    if (!engine)
        return kNoEngine;
    if (pAcross)
        *pAcross = engine->m_nPagesAcross;
    if (pDown)
        *pDown = engine->m_nPagesDown;
    return kOk;
}

int JX_GetPageSizePixel(SIZE* pSize)
{
    CPrintEngine* engine = Engine();
    if (!engine)
        return kNoEngine;
    // The engine is asked even when `pSize` is null, so the result code can be had alone. Starting
    // from zero gives the caller defined values if the engine fills in nothing.
    SIZE size{0, 0};
    const int result = engine->GetPageSizePixel(&size);
    if (pSize)
        *pSize = size;
    return result;
}

int JX_GetPageSize(SIZE* pSize)
{
    CPrintEngine* engine = Engine();
    if (!engine)
        return kNoEngine;
    if (pSize)
        *pSize = engine->m_sizePrintable;
    return kOk;
}

int JX_GetFactor(double* pFactorX, double* pFactorY)
{
    CPrintEngine* engine = Engine();
    if (!engine)
        return kNoEngine;
    if (pFactorX)
        *pFactorX = engine->m_dFactorX;
    if (pFactorY)
        *pFactorY = engine->m_dFactorY;
    return kOk;
}

int JX_SetMargin(const RECT* pMargin)
{
    CPrintEngine* engine = Engine();
    if (!engine)
        return kNoEngine;
    if (!pMargin)
        return kOk;
    engine->m_rectMargin = *pMargin;
    // Comes after the new margin is stored, so EndPrintList already finds it there. Setting a
    // margin thus also ends the print list, with FALSE where JX_EndPrintList passes TRUE.
    engine->EndPrintList(FALSE);
    return kOk;
}

int JX_GetMargin(RECT* pMargin)
{
    CPrintEngine* engine = Engine();
    if (!engine)
        return kNoEngine;
    if (pMargin)
        *pMargin = engine->m_rectMargin;
    return kOk;
}

int JX_GetMarginOnMode(RECT* pMargin)
{
    CPrintEngine* engine = Engine();
    if (!engine)
        return kNoEngine;
    // A separate field from the m_rectMargin that JX_SetMargin writes and JX_GetMargin reads; no
    // conversion between the two happens here.
    if (pMargin)
        *pMargin = engine->m_rectMarginLogical;
    return kOk;
}

int JX_SetPrinterMode(HGLOBAL* phDevMode, HGLOBAL* phDevNames)
{
    CPrintEngine* engine = Engine();
    if (!engine)
        return kNoEngine;
    // A null pointer and a pointer to a null handle come to the same thing: the engine receives 0
    // for that handle.
    engine->SetPrinterMode(phDevMode ? *phDevMode : 0, phDevNames ? *phDevNames : 0);
    return kOk;
}

int JX_GetPrinterMode(HGLOBAL* phDevMode, HGLOBAL* phDevNames)
{
    CPrintEngine* engine = Engine();
    if (!engine)
        return kNoEngine;
    // The caller gets the engine's own handles, not copies. Freeing one would leave m_psd with a
    // dead handle.
    if (phDevMode)
        *phDevMode = engine->m_psd.hDevMode;
    if (phDevNames)
        *phDevNames = engine->m_psd.hDevNames;
    return kOk;
}

// ---------------------------------------------------------------------------
// Print list, printing and preview

int JX_BegingPrintList(BOOL bClear)
{
    CPrintEngine* engine = Engine();
    if (!engine)
        return kNoEngine;
    return engine->BeginPrintList(bClear);
}

int JX_EndPrintList()
{
    CPrintEngine* engine = Engine();
    if (!engine)
        return kNoEngine;
    return engine->EndPrintList(TRUE);
}

int JX_DoPrint()
{
    if (CPrintEngine* engine = Engine())
        engine->Print();
    // The same value with or without an engine, so it does not tell whether anything was printed.
    return 1;
}

int JX_DoPrintPreview(int nMode)
{
    CPrintEngine* engine = Engine();
    // No engine gives 1 here, as in JX_DoPrint, and not kNoEngine.
    if (!engine)
        return 1;
    return engine->PrintPreview(nMode);
}

// ---------------------------------------------------------------------------
// Objects

int JX_AddLine(const RECT* pEnds, const LOGPEN* pPen)
{
    // Without a rectangle nothing is added, but the result still tells whether there is an engine.
    // The other shape calls treat null the same way.
    if (!pEnds)
        return Engine() ? kOk : kNoEngine;
    return AddShape(std::make_unique<CJXObj>(JX_OBJ_LINE, *pEnds, pPen, nullptr));
}

int JX_AddRect(const RECT* pRect, const LOGPEN* pPen, const LOGBRUSH* pBrush)
{
    if (!pRect)
        return Engine() ? kOk : kNoEngine;
    return AddShape(std::make_unique<CJXObj>(JX_OBJ_RECT, *pRect, pPen, pBrush));
}

int JX_AddEllipse(const RECT* pRect, const LOGPEN* pPen, const LOGBRUSH* pBrush)
{
    if (!pRect)
        return Engine() ? kOk : kNoEngine;
    return AddShape(std::make_unique<CJXObj>(JX_OBJ_ELLIPSE, *pRect, pPen, pBrush));
}

int JX_AddArc(const RECT* pRect, const LOGPEN* pPen, const POINT* pStart, const POINT* pEnd)
{
    // All three are dereferenced below, so a single null is enough to add nothing. The pen is
    // passed on as a pointer, null or not.
    if (!pRect || !pStart || !pEnd)
        return Engine() ? kOk : kNoEngine;
    return AddShape(std::make_unique<CJXArcObj>(*pRect, pPen, *pStart, *pEnd));
}

SIZE JX_AddText(LPCSTR lpszText, int x, int y, const LOGFONT* pFont, UINT nFlags)
{
    // The final 0 is a filler: the right edge is read only when wrapping.
    return AddText(lpszText, x, y, pFont, nullptr, nFlags, false, 0);
}

SIZE JX_AddTextColor(LPCSTR lpszText, int x, int y, const LOGFONT* pFont, const COLORREF* pColor, UINT nFlags)
{
    return AddText(lpszText, x, y, pFont, pColor, nFlags, false, 0);
}

SIZE JX_AddTextRect(LPCSTR lpszText, RECT rect, const LOGFONT* pFont, UINT nFlags)
{
    // Only three sides of the rectangle count: {100, 50, 400, 90} anchors the text at (100, 50)
    // and wraps it between 100 and 400, while the bottom, 90, is ignored.
    return AddText(lpszText, rect.left, rect.top, pFont, nullptr, nFlags, true, rect.right);
}

SIZE JX_AddTextColorRect(LPCSTR lpszText, RECT rect, const LOGFONT* pFont, const COLORREF* pColor, UINT nFlags)
{
    return AddText(lpszText, rect.left, rect.top, pFont, pColor, nFlags, true, rect.right);
}

int JX_AddGisClass(int offsetX, int offsetY, int x, int y, int cx, int cy, JX_CLASSDRAWPROC pfnDraw, void* pUserData)
{
    return AddCallerDrawn(JX_OBJ_GISCLASS, offsetX, offsetY, x, y, cx, cy, pfnDraw, nullptr, pUserData);
}

int JX_AddTable(int offsetX, int offsetY, int x, int y, int cx, int cy, JX_CLASSDRAWPROC pfnDraw,
                JX_PREPAREPROC pfnPrepare, void* pUserData)
{
    return AddCallerDrawn(JX_OBJ_TABLE, offsetX, offsetY, x, y, cx, cy, pfnDraw, pfnPrepare, pUserData);
}

int JX_AddUserObj(int offsetX, int offsetY, int x, int y, int cx, int cy, JX_DRAWPROC pfnDraw)
{
    CPrintEngine* engine = Engine();
    if (!engine)
        return kNoEngine;
    // Does not go through AddCallerDrawn, because a JX_DRAWPROC is a different callback type and
    // comes without user data.
    return engine->AddObject(std::make_unique<CJXUserObj>(offsetX, offsetY, x, y, cx, cy, pfnDraw));
}

int JX_AddUserClass(int offsetX, int offsetY, int x, int y, int cx, int cy, JX_CLASSDRAWPROC pfnDraw,
                    void* pUserData)
{
    return AddCallerDrawn(JX_OBJ_USERCLASS, offsetX, offsetY, x, y, cx, cy, pfnDraw, nullptr, pUserData);
}

int JX_AddUserClassDf(int offsetX, int offsetY, int x, int y, int cx, int cy, JX_CLASSDRAWPROC pfnDraw,
                      JX_PREPAREPROC pfnPrepare, void* pUserData)
{
    // The same object type as JX_AddUserClass; the prepare callback is the one difference.
    return AddCallerDrawn(JX_OBJ_USERCLASS, offsetX, offsetY, x, y, cx, cy, pfnDraw, pfnPrepare, pUserData);
}

}  // extern "C"
