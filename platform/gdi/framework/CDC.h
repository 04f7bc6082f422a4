#pragma once

// The framework's device context: a wrapper of two handles, the output
// context m_hDC that drawing goes to and the attribute context m_hAttribDC
// that measuring and queries read (they differ for print preview and for
// printer DCs that measure on the printer). Setters go to both, as the
// framework does, and return what the attribute context answers.
//
// The mapping setters, SaveDC/RestoreDC, the colour setters, clipping and
// text output are virtual so that a derived DC (the print preview's scaled
// DC) can change them.
//
// Kept: the members the system calls, FromHandle/Attach/Detach with
// temporary wrappers that live as long as their handle, and the framework's
// helpers FillSolidRect (which leaves the background colour set to the fill
// colour, as the framework's does) and Draw3dRect.
// The print job calls pass to the printer DC (printing.h); on other DCs
// they fail.
// Left out: metafiles, palettes, escapes.

#include "platform/base/CObject.h"
#include "platform/base/CPoint.h"
#include "platform/base/CRect.h"
#include "platform/base/CSize.h"
#include "platform/base/CString.h"
#include "platform/gdi/winapi/wingdi.h"

#include <type_traits>

class CBitmap;
class CBrush;
class CFont;
class CGdiObject;
class CPen;
class CRgn;

class CDC : public CObject {
    DECLARE_DYNCREATE(CDC)
public:
    CDC() = default;
    ~CDC() override;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC m_hDC = nullptr;
    HDC m_hAttribDC = nullptr;
    BOOL m_bPrinting = FALSE;

    operator HDC() const { return m_hDC; }
    HDC GetSafeHdc() const { return m_hDC; }
    // The wrapper attached to `hdc`, or a temporary one that lives as long
    // as the handle; NULL for a handle that names no DC.
    static CDC* FromHandle(HDC hdc);
    static void DeleteTempMap() {}

    BOOL Attach(HDC hdc);
    HDC Detach();
    virtual void SetAttribDC(HDC hdc) { m_hAttribDC = hdc; }
    virtual void SetOutputDC(HDC hdc) { m_hDC = hdc; }
    virtual void ReleaseAttribDC() { m_hAttribDC = nullptr; }
    virtual void ReleaseOutputDC() { m_hDC = nullptr; }
    BOOL IsPrinting() const { return m_bPrinting; }

    BOOL CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* initData);
    BOOL CreateIC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* initData);
    BOOL CreateCompatibleDC(CDC* dc);
    BOOL DeleteDC();

    int GetDeviceCaps(int index) const;

    // -- printing (on the output context)
    int StartDoc(const DOCINFO* info);
    int StartDoc(LPCSTR docName);
    int StartPage();
    int EndPage();
    int EndDoc();
    int AbortDoc();
    virtual int SaveDC();
    virtual BOOL RestoreDC(int saved);

    // -- objects
    CPen* GetCurrentPen() const;
    CBrush* GetCurrentBrush() const;
    CFont* GetCurrentFont() const;
    CBitmap* GetCurrentBitmap() const;
    CGdiObject* SelectStockObject(int index);
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    virtual CFont* SelectObject(CFont* font);
    CBitmap* SelectObject(CBitmap* bitmap);
    int SelectObject(CRgn* region);
    CGdiObject* SelectObject(CGdiObject* obj);
    HGDIOBJ SelectObject(HGDIOBJ obj);
    COLORREF GetNearestColor(COLORREF color) const { return color & 0xFFFFFF; }

    // -- attributes
    virtual COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const;
    int SetBkMode(int mode);
    int GetBkMode() const;
    int SetROP2(int rop);
    int GetROP2() const;
    virtual COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const;
    UINT SetTextAlign(UINT align);
    UINT GetTextAlign() const;
    int SetPolyFillMode(int mode);
    int GetPolyFillMode() const;
    int SetStretchBltMode(int mode);
    int GetStretchBltMode() const;
    CPoint SetBrushOrg(int x, int y);
    CPoint SetBrushOrg(POINT p) { return SetBrushOrg(p.x, p.y); }
    CPoint GetBrushOrg() const;
    int SetTextCharacterExtra(int extra);
    int GetTextCharacterExtra() const;
    int SetArcDirection(int direction);
    int GetArcDirection() const;

    // -- mapping
    virtual int SetMapMode(int mode);
    int GetMapMode() const;
    CPoint GetViewportOrg() const;
    virtual CPoint SetViewportOrg(int x, int y);
    CPoint SetViewportOrg(POINT p) { return SetViewportOrg(p.x, p.y); }
    virtual CPoint OffsetViewportOrg(int dx, int dy);
    CSize GetViewportExt() const;
    virtual CSize SetViewportExt(int x, int y);
    CSize SetViewportExt(SIZE s) { return SetViewportExt(s.cx, s.cy); }
    virtual CSize ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom);
    CPoint GetWindowOrg() const;
    virtual CPoint SetWindowOrg(int x, int y);
    CPoint SetWindowOrg(POINT p) { return SetWindowOrg(p.x, p.y); }
    virtual CPoint OffsetWindowOrg(int dx, int dy);
    CSize GetWindowExt() const;
    virtual CSize SetWindowExt(int x, int y);
    CSize SetWindowExt(SIZE s) { return SetWindowExt(s.cx, s.cy); }
    virtual CSize ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom);
    void DPtoLP(LPPOINT points, int count = 1) const;
    void DPtoLP(LPRECT rect) const;
    void DPtoLP(LPSIZE size) const;
    void LPtoDP(LPPOINT points, int count = 1) const;
    void LPtoDP(LPRECT rect) const;
    void LPtoDP(LPSIZE size) const;

    // -- clipping
    virtual int GetClipBox(LPRECT rect) const;
    BOOL PtVisible(int x, int y) const;
    BOOL PtVisible(POINT p) const { return PtVisible(p.x, p.y); }
    virtual BOOL RectVisible(LPCRECT rect) const;
    virtual int SelectClipRgn(CRgn* region);
    int SelectClipRgn(CRgn* region, int mode);
    virtual int ExcludeClipRect(int l, int t, int r, int b);
    int ExcludeClipRect(LPCRECT rect) { return ExcludeClipRect(rect->left, rect->top, rect->right, rect->bottom); }
    virtual int IntersectClipRect(int l, int t, int r, int b);
    int IntersectClipRect(LPCRECT rect) { return IntersectClipRect(rect->left, rect->top, rect->right, rect->bottom); }
    virtual int OffsetClipRgn(int dx, int dy);
    int OffsetClipRgn(SIZE s) { return OffsetClipRgn(s.cx, s.cy); }

    // -- lines
    CPoint GetCurrentPosition() const;
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
    BOOL Arc(int l, int t, int r, int b, int xs, int ys, int xe, int ye);
    BOOL Arc(LPCRECT rect, POINT start, POINT end)
    {
        return Arc(rect->left, rect->top, rect->right, rect->bottom, start.x, start.y, end.x, end.y);
    }
    BOOL Polyline(const POINT* points, int count);
    BOOL PolylineTo(const POINT* points, int count);
    BOOL PolyPolyline(const POINT* points, const DWORD* counts, int polylines);

    // -- simple drawing
    void FillRect(LPCRECT rect, CBrush* brush);
    void FrameRect(LPCRECT rect, CBrush* brush);
    void InvertRect(LPCRECT rect);
    void DrawFocusRect(LPCRECT rect);
    void FillSolidRect(LPCRECT rect, COLORREF color);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
    void Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);
    BOOL FillRgn(CRgn* region, CBrush* brush);
    BOOL FrameRgn(CRgn* region, CBrush* brush, int width, int height);
    BOOL InvertRgn(CRgn* region);
    BOOL PaintRgn(CRgn* region);

    // -- shapes
    BOOL Ellipse(int l, int t, int r, int b);
    BOOL Ellipse(LPCRECT rect) { return Ellipse(rect->left, rect->top, rect->right, rect->bottom); }
    BOOL Polygon(const POINT* points, int count);
    BOOL PolyPolygon(const POINT* points, const INT* counts, int polygons);
    BOOL Rectangle(int l, int t, int r, int b);
    BOOL Rectangle(LPCRECT rect) { return Rectangle(rect->left, rect->top, rect->right, rect->bottom); }

    // -- bitmaps
    BOOL PatBlt(int x, int y, int width, int height, DWORD rop);
    BOOL BitBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, DWORD rop);
    BOOL StretchBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, int srcWidth, int srcHeight,
                    DWORD rop);
    COLORREF GetPixel(int x, int y) const;
    COLORREF GetPixel(POINT p) const { return GetPixel(p.x, p.y); }
    COLORREF SetPixel(int x, int y, COLORREF color);
    COLORREF SetPixel(POINT p, COLORREF color) { return SetPixel(p.x, p.y, color); }
    BOOL SetPixelV(int x, int y, COLORREF color);
    BOOL SetPixelV(POINT p, COLORREF color) { return SetPixelV(p.x, p.y, color); }

    // -- text
    virtual BOOL TextOut(int x, int y, LPCSTR text, int length);
    BOOL TextOut(int x, int y, const CString& text) { return TextOut(x, y, text, text.GetLength()); }
    virtual BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCSTR text, UINT length, const INT* dx);
    BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, const CString& text, const INT* dx)
    {
        return ExtTextOut(x, y, options, rect, text, static_cast<UINT>(text.GetLength()), dx);
    }
    virtual int DrawText(LPCSTR text, int length, LPRECT rect, UINT format);
    int DrawText(const CString& text, LPRECT rect, UINT format)
    {
        return DrawText(text, text.GetLength(), rect, format);
    }
    // Measured on the attribute context.
    CSize GetTextExtent(LPCSTR text, int length) const;
    CSize GetTextExtent(const CString& text) const { return GetTextExtent(text, text.GetLength()); }
    // Measured on the output context.
    CSize GetOutputTextExtent(LPCSTR text, int length) const;
    CSize GetOutputTextExtent(const CString& text) const { return GetOutputTextExtent(text, text.GetLength()); }
    BOOL GetTextMetrics(LPTEXTMETRIC metrics) const;
    BOOL GetOutputTextMetrics(LPTEXTMETRIC metrics) const;
    int GetTextFace(int count, LPSTR face) const;
    int GetTextFace(CString& face) const;

    // -- paths
    BOOL BeginPath();
    BOOL EndPath();
    BOOL AbortPath();
    BOOL CloseFigure();
    BOOL FillPath();
    BOOL StrokePath();
    BOOL StrokeAndFillPath();
    BOOL SelectClipPath(int mode);

protected:
    // The context that queries read: the attribute context, or the output
    // context when there is none.
    HDC Attrib() const { return m_hAttribDC ? m_hAttribDC : m_hDC; }
    bool TwoContexts() const { return m_hDC && m_hAttribDC && m_hDC != m_hAttribDC; }
    // Runs `call` on the output context when it is not the attribute
    // context, then on the attribute context.
    template <class Call>
    void ForBoth(Call call) const
    {
        if (TwoContexts())
            call(m_hDC);
        if (Attrib())
            call(Attrib());
    }
    // The same for a call that answers: the attribute context's answer
    // counts, `none` when there is no context.
    template <class Call>
    std::invoke_result_t<Call, HDC> OnBoth(std::invoke_result_t<Call, HDC> none, Call call) const
    {
        std::invoke_result_t<Call, HDC> result = none;
        ForBoth([&](HDC hdc) { result = call(hdc); });
        return result;
    }
};
