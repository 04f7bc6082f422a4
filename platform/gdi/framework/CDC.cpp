/*
 * Forwards drawing calls to GDI through up to two DC handles: drawing goes to m_hDC, measuring
 * mostly reads Attrib(), and most state setters run on both through ForBoth or OnBoth. Those
 * helpers visit the attribute context last, so its answer overwrites the output context's and is
 * the one returned. Attach enters the wrapper in the DC's DCWrappers record, which FromHandle
 * consults, and installs ReleaseWrappers there as the release hook. The destructor and DeleteDC
 * detach first and delete the handle afterwards.
 */
#include "platform/gdi/framework/CDC.h"

#include "platform/gdi/framework/CBitmap.h"
#include "platform/gdi/framework/CBrush.h"
#include "platform/gdi/framework/CFont.h"
#include "platform/gdi/framework/CPen.h"
#include "platform/gdi/framework/CRgn.h"
#include "platform/gdi/winapi/dcwrappers.h"
#include "platform/gdi/winapi/printing.h"

IMPLEMENT_DYNCREATE(CDC, CObject)

namespace {

// The DC is going: its objects no longer hold its handle, and the one
// FromHandle made goes with it.
void ReleaseWrappers(HDC hdc, DCWrappers& wrappers)
{
    for (CDC* w : {wrappers.permanent, wrappers.temporary}) {
        if (!w)
            continue;
        // The two handles are tested separately, since a wrapper may hold this DC in one role and
        // another DC in the other.
        if (w->m_hDC == hdc)
            w->m_hDC = nullptr;
        if (w->m_hAttribDC == hdc)
            w->m_hAttribDC = nullptr;
    }
    // Deleted only after the loop has cleared its m_hDC; otherwise ~CDC would call DeleteDC on the
    // handle that is already going.
    delete wrappers.temporary;
    // Leaves no pointer to the deleted wrapper in the record.
    wrappers = DCWrappers{};
}

} // namespace

CDC::~CDC()
{
    // Detach clears m_hDC and hands back the handle before DeleteDC runs. Virtual calls made from
    // here reach CDC's own versions, so a derived ReleaseAttribDC is not run.
    if (m_hDC)
        ::DeleteDC(Detach());
}

CDC* CDC::FromHandle(HDC hdc)
{
    DCWrappers* wrappers = LookupDCWrappers(hdc);
    if (!wrappers)
        return nullptr;
    // An attached wrapper wins over a temporary one, even if the temporary was made earlier.
    if (wrappers->permanent)
        return wrappers->permanent;
    if (!wrappers->temporary) {
        // Made once per handle and then reused, so repeated calls give the same pointer. The
        // caller must not delete it: the record owns it, and ReleaseWrappers frees it.
        auto* w = new CDC;
        w->m_hDC = hdc;
        w->m_hAttribDC = hdc;
        wrappers->temporary = w;
        wrappers->release = &ReleaseWrappers;
    }
    return wrappers->temporary;
}

// A handle without a wrapper record gives FALSE and leaves the object unchanged. On success m_hDC
// is simply overwritten, so detach or delete an earlier handle first.
BOOL CDC::Attach(HDC hdc)
{
    DCWrappers* wrappers = LookupDCWrappers(hdc);
    if (!wrappers)
        return FALSE;
    m_hDC = hdc;
    // Goes through the virtual setter, so a derived DC can choose another attribute context.
    SetAttribDC(hdc);
    // The first wrapper attached stays the registered one. A second wrapper on the same handle
    // still draws, but FromHandle goes on returning the first.
    if (!wrappers->permanent)
        wrappers->permanent = this;
    wrappers->release = &ReleaseWrappers;
    return TRUE;
}

// Gives the handle up without deleting it; from here on the caller owns it. Returns null if none
// was held.
HDC CDC::Detach()
{
    HDC hdc = m_hDC;
    // Only this object's own registration is withdrawn; another wrapper registered for the handle
    // keeps its place.
    if (DCWrappers* wrappers = LookupDCWrappers(hdc))
        if (wrappers->permanent == this)
            wrappers->permanent = nullptr;
    m_hDC = nullptr;
    ReleaseAttribDC();
    return hdc;
}

BOOL CDC::CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* initData)
{
    // initData is read as a DEVMODE, so it must point to one or be null.
    return Attach(::CreateDC(driver, device, output, static_cast<const DEVMODE*>(initData)));
}

BOOL CDC::CreateIC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* initData)
{
    return Attach(::CreateIC(driver, device, output, static_cast<const DEVMODE*>(initData)));
}

// A null dc is passed on as a null handle, which in GDI asks for a DC compatible with the screen.
BOOL CDC::CreateCompatibleDC(CDC* dc) { return Attach(::CreateCompatibleDC(dc ? dc->m_hDC : nullptr)); }

BOOL CDC::DeleteDC()
{
    if (!m_hDC)
        return FALSE;
    // Detaching first means the wrapper no longer holds the handle when GDI deletes it, and the
    // destructor will not delete it again.
    return ::DeleteDC(Detach());
}

// Asks the attribute context, so with two contexts the figures describe the device measured on,
// not the one drawn to.
int CDC::GetDeviceCaps(int index) const { return ::GetDeviceCaps(Attrib(), index); }

int CDC::StartDoc(const DOCINFO* info) { return ::StartDoc(m_hDC, info); }

int CDC::StartDoc(LPCSTR docName)
{
    // Only the size and the name are filled in; output file and data type stay null and the flags
    // 0.
    DOCINFO info{sizeof(DOCINFO), docName, nullptr, nullptr, 0};
    return ::StartDoc(m_hDC, &info);
}

int CDC::StartPage() { return ::StartPage(m_hDC); }
int CDC::EndPage() { return ::EndPage(m_hDC); }
int CDC::EndDoc() { return ::EndDoc(m_hDC); }
int CDC::AbortDoc() { return ::AbortDoc(m_hDC); }

// Each context saves on its own stack, but only the attribute context's level is returned.
// RestoreDC uses that one number for both, so the two stacks have to be kept in step.
int CDC::SaveDC()
{
    return OnBoth(0, [&](HDC hdc) { return ::SaveDC(hdc); });
}

BOOL CDC::RestoreDC(int saved)
{
    BOOL result = TRUE;
    if (TwoContexts())
        result = ::RestoreDC(m_hDC, saved);
    // The call stands before && so that the attribute context is restored even when the output
    // context failed. The result is TRUE only if no restore that ran failed.
    if (Attrib())
        result = ::RestoreDC(Attrib(), saved) && result;
    return result;
}

// ---------------------------------------------------------------------------
// Objects

CPen* CDC::GetCurrentPen() const { return CPen::FromHandle(::GetCurrentObject(m_hDC, OBJ_PEN)); }
// Like the other current-object queries, this reads the output context rather than Attrib().
CBrush* CDC::GetCurrentBrush() const { return CBrush::FromHandle(::GetCurrentObject(m_hDC, OBJ_BRUSH)); }
CFont* CDC::GetCurrentFont() const { return CFont::FromHandle(::GetCurrentObject(m_hDC, OBJ_FONT)); }
CBitmap* CDC::GetCurrentBitmap() const { return CBitmap::FromHandle(::GetCurrentObject(m_hDC, OBJ_BITMAP)); }

// The typed overloads for pens, brushes, fonts and general objects come through here. The previous
// object returned is the attribute context's; the output context's is not reported.
HGDIOBJ CDC::SelectObject(HGDIOBJ obj)
{
    return OnBoth(HGDIOBJ(nullptr), [&](HDC hdc) { return ::SelectObject(hdc, obj); });
}

CGdiObject* CDC::SelectStockObject(int index) { return CGdiObject::FromHandle(SelectObject(::GetStockObject(index))); }

// A null wrapper becomes a null handle; the previous pen comes back as a wrapper found by handle.
CPen* CDC::SelectObject(CPen* pen) { return CPen::FromHandle(SelectObject(pen ? pen->m_hObject : nullptr)); }

CBrush* CDC::SelectObject(CBrush* brush)
{
    return CBrush::FromHandle(SelectObject(brush ? brush->m_hObject : nullptr));
}

CFont* CDC::SelectObject(CFont* font) { return CFont::FromHandle(SelectObject(font ? font->m_hObject : nullptr)); }

CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    // Selected into the output context alone: GDI lets a bitmap be selected into only one DC at a
    // time, and the pixels are drawn there.
    return CBitmap::FromHandle(::SelectObject(m_hDC, bitmap ? bitmap->m_hObject : nullptr));
}

// Selecting a region sets the clip region, so the answer is a region type and not the previous
// object.
int CDC::SelectObject(CRgn* region) { return SelectClipRgn(region); }

CGdiObject* CDC::SelectObject(CGdiObject* obj)
{
    return CGdiObject::FromHandle(SelectObject(obj ? obj->m_hObject : nullptr));
}

// ---------------------------------------------------------------------------
// Attributes: set on both contexts, answered by the attribute context.

COLORREF CDC::SetBkColor(COLORREF color)
{
    // CLR_INVALID is returned when there is no context to set, so it cannot be mistaken for a
    // previous colour.
    return OnBoth(CLR_INVALID, [&](HDC hdc) { return ::SetBkColor(hdc, color); });
}

COLORREF CDC::GetBkColor() const { return ::GetBkColor(Attrib()); }

int CDC::SetBkMode(int mode)
{
    return OnBoth(0, [&](HDC hdc) { return ::SetBkMode(hdc, mode); });
}

int CDC::GetBkMode() const { return ::GetBkMode(Attrib()); }

int CDC::SetROP2(int rop)
{
    return OnBoth(0, [&](HDC hdc) { return ::SetROP2(hdc, rop); });
}

int CDC::GetROP2() const { return ::GetROP2(Attrib()); }

COLORREF CDC::SetTextColor(COLORREF color)
{
    return OnBoth(CLR_INVALID, [&](HDC hdc) { return ::SetTextColor(hdc, color); });
}

COLORREF CDC::GetTextColor() const { return ::GetTextColor(Attrib()); }

UINT CDC::SetTextAlign(UINT align)
{
    // Zero is a valid alignment (TA_LEFT with TA_TOP), so GDI_ERROR marks the case without a
    // context.
    return OnBoth(GDI_ERROR, [&](HDC hdc) { return ::SetTextAlign(hdc, align); });
}

UINT CDC::GetTextAlign() const { return ::GetTextAlign(Attrib()); }

int CDC::SetPolyFillMode(int mode)
{
    return OnBoth(0, [&](HDC hdc) { return ::SetPolyFillMode(hdc, mode); });
}

int CDC::GetPolyFillMode() const { return ::GetPolyFillMode(Attrib()); }

int CDC::SetStretchBltMode(int mode)
{
    return OnBoth(0, [&](HDC hdc) { return ::SetStretchBltMode(hdc, mode); });
}

int CDC::GetStretchBltMode() const { return ::GetStretchBltMode(Attrib()); }

// Sets the output context only, as brushes paint there; GetBrushOrg reads the same one.
CPoint CDC::SetBrushOrg(int x, int y)
{
    POINT old{0, 0};
    ::SetBrushOrgEx(m_hDC, x, y, &old);
    return CPoint(old);
}

CPoint CDC::GetBrushOrg() const
{
    POINT p{0, 0};
    ::GetBrushOrgEx(m_hDC, &p);
    return CPoint(p);
}

int CDC::SetTextCharacterExtra(int extra)
{
    return OnBoth(0, [&](HDC hdc) { return ::SetTextCharacterExtra(hdc, extra); });
}

int CDC::GetTextCharacterExtra() const { return ::GetTextCharacterExtra(Attrib()); }

int CDC::SetArcDirection(int direction)
{
    return OnBoth(0, [&](HDC hdc) { return ::SetArcDirection(hdc, direction); });
}

int CDC::GetArcDirection() const { return ::GetArcDirection(Attrib()); }

// ---------------------------------------------------------------------------
// Mapping

int CDC::SetMapMode(int mode)
{
    return OnBoth(0, [&](HDC hdc) { return ::SetMapMode(hdc, mode); });
}

int CDC::GetMapMode() const { return ::GetMapMode(Attrib()); }

CPoint CDC::GetViewportOrg() const
{
    POINT p{0, 0};
    ::GetViewportOrgEx(Attrib(), &p);
    return CPoint(p);
}

CPoint CDC::SetViewportOrg(int x, int y)
{
    POINT old{0, 0};
    // Both calls write to old and the attribute context's comes last. With the output origin at
    // (10, 10) and the attribute origin at (0, 0), the result is (0, 0).
    ForBoth([&](HDC hdc) { ::SetViewportOrgEx(hdc, x, y, &old); });
    return CPoint(old);
}

CPoint CDC::OffsetViewportOrg(int dx, int dy)
{
    const CPoint o = GetViewportOrg();
    // The sum starts from the attribute context's origin and is set as an absolute value on both:
    // (10, 20) moved by (5, -5) gives (15, 15) on each. Calling the virtual setter lets a derived
    // DC's override apply here too.
    return SetViewportOrg(o.x + dx, o.y + dy);
}

CSize CDC::GetViewportExt() const
{
    SIZE s{0, 0};
    ::GetViewportExtEx(Attrib(), &s);
    return CSize(s);
}

CSize CDC::SetViewportExt(int x, int y)
{
    // Stays 0 by 0 if there is no context to ask.
    SIZE old{0, 0};
    ForBoth([&](HDC hdc) { ::SetViewportExtEx(hdc, x, y, &old); });
    return CSize(old);
}

CSize CDC::ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom)
{
    SIZE old{0, 0};
    // Unlike the origin offsets, each context scales its own extent, so extents that differed
    // before still differ in proportion. Both denominators must be nonzero.
    ForBoth([&](HDC hdc) { ::ScaleViewportExtEx(hdc, xNum, xDenom, yNum, yDenom, &old); });
    return CSize(old);
}

CPoint CDC::GetWindowOrg() const
{
    POINT p{0, 0};
    ::GetWindowOrgEx(Attrib(), &p);
    return CPoint(p);
}

CPoint CDC::SetWindowOrg(int x, int y)
{
    POINT old{0, 0};
    ForBoth([&](HDC hdc) { ::SetWindowOrgEx(hdc, x, y, &old); });
    return CPoint(old);
}

CPoint CDC::OffsetWindowOrg(int dx, int dy)
{
    const CPoint o = GetWindowOrg();
    // Built on the virtual SetWindowOrg; as with the viewport, both contexts end up with the
    // attribute context's origin plus the offset.
    return SetWindowOrg(o.x + dx, o.y + dy);
}

CSize CDC::GetWindowExt() const
{
    SIZE s{0, 0};
    ::GetWindowExtEx(Attrib(), &s);
    return CSize(s);
}

CSize CDC::SetWindowExt(int x, int y)
{
    SIZE old{0, 0};
    ForBoth([&](HDC hdc) { ::SetWindowExtEx(hdc, x, y, &old); });
    return CSize(old);
}

CSize CDC::ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom)
{
    SIZE old{0, 0};
    ForBoth([&](HDC hdc) { ::ScaleWindowExtEx(hdc, xNum, xDenom, yNum, yDenom, &old); });
    return CSize(old);
}

void CDC::DPtoLP(LPPOINT points, int count) const { ::DPtoLP(Attrib(), points, count); }
// A RECT is laid out as two POINTs, left-top and right-bottom, so both corners convert in one
// call. If the mapping flips an axis, the edges come back swapped.
void CDC::DPtoLP(LPRECT rect) const { ::DPtoLP(Attrib(), reinterpret_cast<POINT*>(rect), 2); }

void CDC::DPtoLP(LPSIZE size) const
{
    // A size has no position, so (0, 0) is converted along with it and subtracted, which cancels
    // the origins. With a viewport origin of (10, 10) and no scaling, 100 by 50 becomes (-10, -10)
    // and (90, 40), a difference of 100 by 50 again.
    POINT pts[2] = {{0, 0}, {size->cx, size->cy}};
    ::DPtoLP(Attrib(), pts, 2);
    size->cx = pts[1].x - pts[0].x;
    size->cy = pts[1].y - pts[0].y;
}

void CDC::LPtoDP(LPPOINT points, int count) const { ::LPtoDP(Attrib(), points, count); }
void CDC::LPtoDP(LPRECT rect) const { ::LPtoDP(Attrib(), reinterpret_cast<POINT*>(rect), 2); }

void CDC::LPtoDP(LPSIZE size) const
{
    // The same subtraction as in DPtoLP. With a window origin of (5, 5) and a scale of 2, 30 by 20
    // becomes (-10, -10) and (50, 30), so 60 by 40. A flipped axis gives a negative extent.
    POINT pts[2] = {{0, 0}, {size->cx, size->cy}};
    ::LPtoDP(Attrib(), pts, 2);
    size->cx = pts[1].x - pts[0].x;
    size->cy = pts[1].y - pts[0].y;
}

// ---------------------------------------------------------------------------
// Clipping: the output context's.

int CDC::GetClipBox(LPRECT rect) const { return ::GetClipBox(m_hDC, rect); }
BOOL CDC::PtVisible(int x, int y) const { return ::PtVisible(m_hDC, x, y); }
BOOL CDC::RectVisible(LPCRECT rect) const { return ::RectVisible(m_hDC, rect); }

int CDC::SelectClipRgn(CRgn* region)
{
    // A null region becomes a null handle, by which GDI removes the clip region.
    HRGN h = region ? region->m_hObject : nullptr;
    return OnBoth(ERROR, [&](HDC hdc) { return ::SelectClipRgn(hdc, h); });
}

int CDC::SelectClipRgn(CRgn* region, int mode)
{
    HRGN h = region ? region->m_hObject : nullptr;
    // The mode says how the region combines with the current clip; GDI accepts a null region only
    // with RGN_COPY.
    return OnBoth(ERROR, [&](HDC hdc) { return ::ExtSelectClipRgn(hdc, h, mode); });
}

int CDC::ExcludeClipRect(int l, int t, int r, int b)
{
    // The edges are in logical units, so each context applies them under its own mapping.
    return OnBoth(ERROR, [&](HDC hdc) { return ::ExcludeClipRect(hdc, l, t, r, b); });
}

int CDC::IntersectClipRect(int l, int t, int r, int b)
{
    return OnBoth(ERROR, [&](HDC hdc) { return ::IntersectClipRect(hdc, l, t, r, b); });
}

int CDC::OffsetClipRgn(int dx, int dy)
{
    return OnBoth(ERROR, [&](HDC hdc) { return ::OffsetClipRgn(hdc, dx, dy); });
}

// ---------------------------------------------------------------------------
// Lines: drawn on the output context; the attribute context follows the
// current position.

CPoint CDC::GetCurrentPosition() const
{
    POINT p{0, 0};
    ::GetCurrentPositionEx(Attrib(), &p);
    return CPoint(p);
}

CPoint CDC::MoveTo(int x, int y)
{
    POINT old{0, 0};
    // The position returned is the attribute context's earlier one, as it is written last.
    ForBoth([&](HDC hdc) { ::MoveToEx(hdc, x, y, &old); });
    return CPoint(old);
}

BOOL CDC::LineTo(int x, int y)
{
    // The attribute context is only moved to the end point, never drawn on, so GetCurrentPosition
    // answers as if it had drawn the line.
    if (TwoContexts())
        ::MoveToEx(m_hAttribDC, x, y, nullptr);
    return ::LineTo(m_hDC, x, y);
}

BOOL CDC::Arc(int l, int t, int r, int b, int xs, int ys, int xe, int ye)
{
    return ::Arc(m_hDC, l, t, r, b, xs, ys, xe, ye);
}

BOOL CDC::Polyline(const POINT* points, int count) { return ::Polyline(m_hDC, points, count); }

BOOL CDC::PolylineTo(const POINT* points, int count)
{
    // The checks guard the read of the last point: with a count of 3 the attribute context moves
    // to points[2].
    if (TwoContexts() && points && count > 0)
        ::MoveToEx(m_hAttribDC, points[count - 1].x, points[count - 1].y, nullptr);
    return ::PolylineTo(m_hDC, points, count);
}

BOOL CDC::PolyPolyline(const POINT* points, const DWORD* counts, int polylines)
{
    // The count becomes unsigned here, so it must not be negative.
    return ::PolyPolyline(m_hDC, points, counts, static_cast<DWORD>(polylines));
}

// ---------------------------------------------------------------------------
// Simple drawing

void CDC::FillRect(LPCRECT rect, CBrush* brush) { ::FillRect(m_hDC, rect, brush ? brush->m_hObject : nullptr); }
void CDC::FrameRect(LPCRECT rect, CBrush* brush) { ::FrameRect(m_hDC, rect, brush ? brush->m_hObject : nullptr); }
void CDC::InvertRect(LPCRECT rect) { ::InvertRect(m_hDC, rect); }
void CDC::DrawFocusRect(LPCRECT rect) { ::DrawFocusRect(m_hDC, rect); }

// Fills by drawing no text with ETO_OPAQUE, which paints the rectangle in the background colour
// and needs no brush. The colour is set on m_hDC directly, so the virtual SetBkColor is not run
// and a separate attribute context keeps its own.
void CDC::FillSolidRect(LPCRECT rect, COLORREF color)
{
    ::SetBkColor(m_hDC, color);
    ::ExtTextOut(m_hDC, 0, 0, ETO_OPAQUE, rect, nullptr, 0, nullptr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color)
{
    // Right and bottom are exclusive: x 2 with cx 3 covers columns 2 to 4. A negative size gives
    // swapped edges, which Draw3dRect uses.
    const RECT r{x, y, x + cx, y + cy};
    FillSolidRect(&r, color);
}

void CDC::Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight)
{
    Draw3dRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, topLeft, bottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight)
{
    // The top and left strips stop one pixel short, leaving the top right and bottom left corners
    // to the other colour. At (0, 0) with 10 by 5, the top covers columns 0 to 8 and the left side
    // rows 0 to 3.
    FillSolidRect(x, y, cx - 1, 1, topLeft);
    FillSolidRect(x, y, 1, cy - 1, topLeft);
    // A width of -1 reaches back inside the frame: with x 0 and cx 10 the edges are 10 and 9,
    // which is column 9. The bottom strip does the same with its height, for row 4 when cy is 5.
    // Both need ExtTextOut to accept swapped edges.
    FillSolidRect(x + cx, y, -1, cy, bottomRight);
    FillSolidRect(x, y + cy, cx, -1, bottomRight);
}

BOOL CDC::FillRgn(CRgn* region, CBrush* brush)
{
    // Region and brush are each unwrapped on their own, so a null wrapper reaches GDI as a null
    // handle.
    return ::FillRgn(m_hDC, region ? region->m_hObject : nullptr, brush ? brush->m_hObject : nullptr);
}

BOOL CDC::FrameRgn(CRgn* region, CBrush* brush, int width, int height)
{
    return ::FrameRgn(m_hDC, region ? region->m_hObject : nullptr, brush ? brush->m_hObject : nullptr, width,
                      height);
}

BOOL CDC::InvertRgn(CRgn* region) { return ::InvertRgn(m_hDC, region ? region->m_hObject : nullptr); }
BOOL CDC::PaintRgn(CRgn* region) { return ::PaintRgn(m_hDC, region ? region->m_hObject : nullptr); }

// ---------------------------------------------------------------------------
// Shapes and bitmaps

BOOL CDC::Ellipse(int l, int t, int r, int b) { return ::Ellipse(m_hDC, l, t, r, b); }
BOOL CDC::Polygon(const POINT* points, int count) { return ::Polygon(m_hDC, points, count); }

BOOL CDC::PolyPolygon(const POINT* points, const INT* counts, int polygons)
{
    return ::PolyPolygon(m_hDC, points, counts, polygons);
}

BOOL CDC::Rectangle(int l, int t, int r, int b) { return ::Rectangle(m_hDC, l, t, r, b); }

BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop) { return ::PatBlt(m_hDC, x, y, width, height, rop); }

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, DWORD rop)
{
    // Pixels are read from the source's output context. A null src suits raster operations that
    // use no source, such as PATCOPY.
    return ::BitBlt(m_hDC, x, y, width, height, src ? src->m_hDC : nullptr, xSrc, ySrc, rop);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, int srcWidth,
                     int srcHeight, DWORD rop)
{
    return ::StretchBlt(m_hDC, x, y, width, height, src ? src->m_hDC : nullptr, xSrc, ySrc, srcWidth, srcHeight,
                        rop);
}

// A query that reads the output context, because that is where the pixels are.
COLORREF CDC::GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
COLORREF CDC::SetPixel(int x, int y, COLORREF color) { return ::SetPixel(m_hDC, x, y, color); }
BOOL CDC::SetPixelV(int x, int y, COLORREF color) { return ::SetPixelV(m_hDC, x, y, color); }

// ---------------------------------------------------------------------------
// Text

BOOL CDC::TextOut(int x, int y, LPCSTR text, int length)
{
    // With TA_UPDATECP, GDI starts at the current position instead of x and y and moves it past
    // the text. Without that flag the position does not change, and the plain call below is
    // enough.
    if (TwoContexts() && (::GetTextAlign(m_hDC) & TA_UPDATECP)) {
        // Keep the attribute context's current position with the output's.
        const BOOL ok = ::TextOut(m_hDC, x, y, text, length);
        // The new position is read back from the output context after drawing, so the text need
        // not be measured again.
        POINT p;
        ::GetCurrentPositionEx(m_hDC, &p);
        ::MoveToEx(m_hAttribDC, p.x, p.y, nullptr);
        return ok;
    }
    return ::TextOut(m_hDC, x, y, text, length);
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCSTR text, UINT length, const INT* dx)
{
    return ::ExtTextOut(m_hDC, x, y, options, rect, text, length, dx);
}

int CDC::DrawText(LPCSTR text, int length, LPRECT rect, UINT format)
{
    // rect is writable because DT_CALCRECT stores the measured rectangle in it instead of drawing.
    return ::DrawText(m_hDC, text, length, rect, format);
}

CSize CDC::GetTextExtent(LPCSTR text, int length) const
{
    // A failed measurement leaves 0 by 0 as the answer.
    SIZE s{0, 0};
    ::GetTextExtentPoint32(Attrib(), text, length, &s);
    return CSize(s);
}

// Gives the size the text takes where it is drawn, which can differ from GetTextExtent when the
// two contexts have different devices or fonts.
CSize CDC::GetOutputTextExtent(LPCSTR text, int length) const
{
    SIZE s{0, 0};
    ::GetTextExtentPoint32(m_hDC, text, length, &s);
    return CSize(s);
}

BOOL CDC::GetTextMetrics(LPTEXTMETRIC metrics) const { return ::GetTextMetrics(Attrib(), metrics); }
BOOL CDC::GetOutputTextMetrics(LPTEXTMETRIC metrics) const { return ::GetTextMetrics(m_hDC, metrics); }
int CDC::GetTextFace(int count, LPSTR face) const { return ::GetTextFace(Attrib(), count, face); }

int CDC::GetTextFace(CString& face) const
{
    // LF_FACESIZE includes the terminating zero. The buffer starts zeroed, so face becomes empty
    // if the call writes nothing.
    char buffer[LF_FACESIZE] = {};
    const int n = ::GetTextFace(Attrib(), LF_FACESIZE, buffer);
    face = buffer;
    return n;
}

// ---------------------------------------------------------------------------
// Paths

BOOL CDC::BeginPath() { return ::BeginPath(m_hDC); }
// Paths live on the output context alone. Drawing between BeginPath and EndPath is collected, and
// EndPath has to come before the path is filled, stroked or made a clip.
BOOL CDC::EndPath() { return ::EndPath(m_hDC); }
BOOL CDC::AbortPath() { return ::AbortPath(m_hDC); }
BOOL CDC::CloseFigure() { return ::CloseFigure(m_hDC); }
BOOL CDC::FillPath() { return ::FillPath(m_hDC); }
BOOL CDC::StrokePath() { return ::StrokePath(m_hDC); }
// Fills and strokes in one call, because FillPath or StrokePath alone uses the path up and leaves
// nothing for the other.
BOOL CDC::StrokeAndFillPath() { return ::StrokeAndFillPath(m_hDC); }
// Changes the output context's clip only, whereas SelectClipRgn sets it on both.
BOOL CDC::SelectClipPath(int mode) { return ::SelectClipPath(m_hDC, mode); }
