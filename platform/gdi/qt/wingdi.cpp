/*
 * Implements the Win32 GDI calls on top of Qt. A drawing call typically turns its handle into a
 * DeviceContext, gives the failure value if that fails, notes the call with the DC's recorder if
 * there is one, and only then hands the work to the DeviceContext method. The record comes first,
 * so the recorder is given the DC as it was before the call. Pens, brushes, fonts, bitmaps and
 * regions are heap objects whose pointers serve as handles. DIBs take one path: their readable
 * size is worked out, the header is parsed, and the pixels are unpacked into a 32-bit QImage that
 * becomes a bitmap, a brush pattern or a stretch source.
 */
#include "platform/gdi/winapi/wingdi.h"

#include "platform/gdi/qt/DeviceContext.h"
#include "platform/gdi/qt/GdiBitmap.h"
#include "platform/gdi/qt/GdiBrush.h"
#include "platform/gdi/qt/GdiFont.h"
#include "platform/gdi/winapi/GdiPen.h"
#include "platform/gdi/qt/GdiRecorder.h"
#include "platform/gdi/qt/GdiRegion.h"
#include "platform/gdi/winapi/dib.h"
#include "platform/gdi/qt/qtgdi.h"
#include "platform/gdi/qt/rasterregions.h"
#include "platform/gdi/winapi/stockobjects.h"

#include "platform/base/globalmem.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <strings.h>

namespace {

// Upper limit on width times height, 268435456 pixels, which is 1 GiB at 4 bytes a pixel. The
// product has to be formed in 64 bits before it is compared, since two large ints would overflow
// first.
constexpr std::int64_t kMaxBitmapPixels = std::int64_t(1) << 28;

DeviceContext* Dc(HDC hdc) { return DeviceContext::From(hdc); }

// Logs a call on a recording DC; costs nothing on other DCs.
void Rec(DeviceContext* dc, const char* name, std::initializer_list<int> args)
{
    // The list is copied into a vector only inside this branch, so a DC without a recorder pays
    // for one pointer test.
    if (GdiRecorder* r = dc->Recorder())
        r->Record(*dc, name, std::vector<int>(args));
}

// For argument lists whose length is known only at run time, such as point arrays. The vector is
// built before this call, so callers test Recorder() themselves first to spare other DCs that
// work.
void Rec(DeviceContext* dc, const char* name, std::vector<int> args)
{
    if (GdiRecorder* r = dc->Recorder())
        r->Record(*dc, name, std::move(args));
}

// Records a call that carries text. The text is taken by length and not up to a NUL, so embedded
// NUL bytes are kept; a null pointer or a length of zero or less records an empty string.
void RecText(DeviceContext* dc, const char* name, std::initializer_list<int> args, const char* text, int length)
{
    if (GdiRecorder* r = dc->Recorder())
        r->Record(*dc, name, std::vector<int>(args),
                  text && length > 0 ? std::string(text, static_cast<std::size_t>(length)) : std::string());
}

// Flattens points for the recorder, the count first and then x, y pairs: (1,2) and (3,4) become 2,
// 1, 2, 3, 4. With a null array or a negative count just the count is recorded, so a bad call
// still shows up in the recording.
std::vector<int> PointArgs(const POINT* pts, int count)
{
    std::vector<int> args{count};
    for (int i = 0; pts && i < count; ++i) {
        args.push_back(pts[i].x);
        args.push_back(pts[i].y);
    }
    return args;
}

GdiRegion* Rgn(HRGN h) { return static_cast<GdiRegion*>(LookupGdiObject(h, OBJ_REGION)); }

// A brush handle, or a system colour index + 1 in its place.
HBRUSH ResolveBrush(HBRUSH h)
{
    // Small values cannot be object pointers, so 1 to 31 are read as colour index + 1: a value of
    // 6 gives the brush of index 5. GetSysColorBrush knows indexes 0 to 24, so 26 to 31 come back
    // null and the callers refuse them.
    const auto v = reinterpret_cast<std::uintptr_t>(h);
    if (v > 0 && v <= 31)
        return GetSysColorBrush(static_cast<int>(v) - 1);
    return LookupGdiObject(h, OBJ_BRUSH);
}

// Wraps an image as a new bitmap object that the caller owns. A null image gives a null handle,
// which lets callers pass on the result of a failed decode unchecked. `bitsPixel` is just the
// depth the bitmap reports; the images made here are 32-bit whatever it says.
HBITMAP MakeBitmap(QImage image, int bitsPixel)
{
    if (image.isNull())
        return nullptr;
    auto* b = new GdiBitmap;
    b->m_image = std::move(image);
    b->m_bitsPixel = bitsPixel;
    return b;
}

QImage ImageFromDib(const DibInfo& dib)
{
    QImage img(dib.width, dib.height, QImage::Format_RGB32);
    if (img.isNull())
        return img;
    // Starts from opaque black, so a pixel the decoder does not write still has a defined colour.
    img.fill(0xFF000000u);
    // The row step is passed in pixels, not bytes, hence the division by 4.
    DibToPixels(dib, reinterpret_cast<std::uint32_t*>(img.bits()), std::size_t(img.bytesPerLine() / 4));
    return img;
}

// How many bytes a memory block starting at `p` holds, or 0 when `p` is not
// the start of one.
std::size_t KnownSize(const void* p)
{
    const HGLOBAL h = GlobalHandle(p);
    return h ? GlobalSize(h) : 0;
}

// The length of a header plus its masks and colour table, from its fields.
std::size_t HeaderLength(const BYTE* p)
{
    // The fields are copied out with memcpy because the pointer comes from a caller and may not be
    // aligned for a DWORD.
    DWORD size;
    std::memcpy(&size, p, 4);
    // A size of 12 marks the old core header, whose colour table has 3-byte entries and no count
    // field, so the table is always full: at 8 bits a pixel the length is 12 + 256 * 3 = 780.
    if (size == 12) {
        WORD bc;
        std::memcpy(&bc, p + 10, 2);
        return 12 + (bc <= 8 ? (std::size_t(1) << bc) * 3 : 0);
    }
    BITMAPINFOHEADER h;
    std::memcpy(&h, p, sizeof h);
    std::size_t len = size;
    // With a 40-byte header the three colour masks follow it as 12 extra bytes; a longer header
    // has them inside its own size, so nothing is added there.
    if (h.biCompression == BI_BITFIELDS && size == 40)
        len += 12;
    std::size_t entries = h.biClrUsed;
    // A count of zero means a full table for depths up to 8: a 40-byte header at 4 bits gives 40 +
    // 16 * 4 = 104. Above 8 bits zero means no table at all.
    if (h.biBitCount <= 8 && entries == 0)
        entries = std::size_t(1) << h.biBitCount;
    // The count is a field of the data, so it is capped at 256 entries to keep a wild value from
    // inflating the length.
    return len + std::min<std::size_t>(entries, 256) * 4;
}

// The bytes a header says its bits take.
std::size_t BitsLength(const BYTE* header)
{
    DWORD size;
    std::memcpy(&size, header, 4);
    if (size == 12) {
        WORD w, h, bc;
        std::memcpy(&w, header + 4, 2);
        std::memcpy(&h, header + 6, 2);
        std::memcpy(&bc, header + 10, 2);
        return DibStride(w, bc) * h;
    }
    BITMAPINFOHEADER h;
    std::memcpy(&h, header, sizeof h);
    // The length of run-length data cannot be derived from width and height, so the header's own
    // size field is the only source.
    if (h.biCompression == BI_RLE8 || h.biCompression == BI_RLE4)
        return h.biSizeImage;
    // A negative height marks a top-down DIB. It is widened to 64 bits before the sign is turned,
    // because the lowest 32-bit value has no positive counterpart in 32 bits.
    const std::int64_t height = h.biHeight < 0 ? -std::int64_t(h.biHeight) : h.biHeight;
    // Refusing oversized dimensions here keeps the multiplication by the stride below within
    // range.
    if (h.biWidth <= 0 || std::int64_t(h.biWidth) * height > kMaxBitmapPixels)
        return 0;
    return DibStride(h.biWidth, h.biBitCount) * std::size_t(height);
}

// The movable memory block that holds `p` when `p` is the block's start or
// lies 14 bytes into it (a whole bitmap file read into memory, with its
// info header after the file header): the bytes from `p` to the block's end.
std::size_t BytesInBlock(const void* p)
{
    const auto addr = reinterpret_cast<std::uintptr_t>(p);
    for (std::uintptr_t back : {std::uintptr_t(0), std::uintptr_t(14)}) {
        // An address below 14 would wrap round to a huge one when the distance is subtracted.
        if (addr < back)
            continue;
        // For a file of 1000 bytes in one block and `p` at its info header, the first pass finds
        // no block starting at `p`; the second looks 14 bytes back, finds it and returns 986.
        const HGLOBAL h = GlobalHandle(reinterpret_cast<const void*>(addr - back));
        if (h && GlobalSize(h) > back)
            return GlobalSize(h) - back;
    }
    return 0;
}

// A DIB given as a header pointer and a bits pointer, as the Win32 calls take
// it. When the header lies in a block of movable memory, the block bounds
// what is read, for the bits too when they lie in the same block; other
// memory is trusted to hold what the header says, as on Windows.
bool DibFromPointers(const void* info, const void* bits, DibInfo* dib)
{
    // Works out two limits before parsing, how far the header may be read and how far the bits may
    // be read. Each comes from the memory block if one is found, and otherwise from the header's
    // own fields.
    if (!info)
        return false;
    const auto* p = static_cast<const BYTE*>(info);
    std::size_t headerLen = BytesInBlock(info);
    std::size_t bitsLen = 0;
    if (headerLen) {
        const auto start = reinterpret_cast<std::uintptr_t>(info);
        const auto at = reinterpret_cast<std::uintptr_t>(bits);
        // Bits in the header's block get what is left of it after their offset. With 986 bytes
        // from the header on and bits 40 bytes past it, 946 remain.
        if (at >= start && at - start <= headerLen)
            bitsLen = headerLen - (at - start);
    } else {
        DWORD size;
        std::memcpy(&size, p, 4);
        // HeaderLength reads a full 40-byte header unless the size is 12, so any other size below
        // 40 has to be turned away before it is called.
        if (size != 12 && size < 40)
            return false;
        headerLen = HeaderLength(p);
    }
    // The bits may start a block of their own, separate from the header's; the size computed from
    // the header is the last resort.
    if (!bitsLen)
        bitsLen = KnownSize(bits);
    if (!bitsLen)
        bitsLen = BitsLength(p);
    return ParseDib(info, headerLen, bits, bitsLen, dib, nullptr);
}

// Builds a brush whose pattern is a decoded copy, so the DIB memory is no longer needed once this
// returns. The style is set for the handle form of the call; CreateDIBPatternBrushPt changes it
// afterwards.
GdiBrush* PatternBrushFromDib(const DibInfo& dib)
{
    QImage img = ImageFromDib(dib);
    if (img.isNull())
        return nullptr;
    auto* b = new GdiBrush;
    b->m_style = BS_DIBPATTERN;
    b->m_pattern = std::move(img);
    return b;
}

// Puts a copy of the region into a new object. The caller of the public function owns the handle
// and gives it back through DeleteObject.
HGDIOBJ RegionHandle(const QRegion& r) { return new GdiRegion(r); }

// Sets one value of the DC, recorded under `name` unless it is NULL, and
// gives back the old one; `failed` for a handle that is no DC.
template <class T>
T SetValue(HDC hdc, const char* name, T (DeviceContext::*set)(T), std::type_identity_t<T> value,
           std::type_identity_t<T> failed)
{
    // T is deduced from the setter alone; the type_identity_t parameters then convert to it. That
    // is why an int literal or GDI_ERROR can be passed for a setter that takes a UINT or a
    // COLORREF without making the deduction ambiguous.
    DeviceContext* dc = Dc(hdc);
    if (!dc)
        return failed;
    if (name)
        Rec(dc, name, {static_cast<int>(value)});
    return (dc->*set)(value);
}

// One value the DC keeps; `failed` for a handle that is no DC.
template <class T>
T ValueOf(HDC hdc, T (DeviceContext::*read)() const, std::type_identity_t<T> failed)
{
    DeviceContext* dc = Dc(hdc);
    return dc ? (dc->*read)() : failed;
}

// Copies out a point or size the DC keeps.
template <class T>
BOOL ReadOut(HDC hdc, T* out, T (DeviceContext::*read)() const)
{
    DeviceContext* dc = Dc(hdc);
    if (!dc || !out)
        return FALSE;
    *out = (dc->*read)();
    return TRUE;
}

// Sets a point the DC keeps (an origin, the pen position), recorded under
// `name` unless it is NULL, and gives the old one back through `previous`.
BOOL SetPointValue(HDC hdc, const char* name, POINT (DeviceContext::*set)(int, int), int x, int y, POINT* previous)
{
    DeviceContext* dc = Dc(hdc);
    if (!dc)
        return FALSE;
    if (name)
        Rec(dc, name, {x, y});
    // The old point is held in a local first, so the setter runs whether or not the caller wants
    // the previous value.
    const POINT old = (dc->*set)(x, y);
    if (previous)
        *previous = old;
    return TRUE;
}

// The window and the viewport move, size and scale alike; moving and scaling
// go through the public setter, as a caller's own call would.
BOOL OffsetOrigin(HDC hdc, POINT (DeviceContext::*origin)() const, BOOL (*set)(HDC, int, int, POINT*), int dx, int dy,
                  POINT* previous)
{
    DeviceContext* dc = Dc(hdc);
    if (!dc)
        return FALSE;
    // The new origin is absolute: (10, 20) moved by (5, -5) is set as (15, 15). Since `set` is the
    // public setter, a recording shows SetWindowOrgEx or SetViewportOrgEx with that result and not
    // the offset call.
    const POINT o = (dc->*origin)();
    return set(hdc, o.x + dx, o.y + dy, previous);
}

BOOL SetExtent(HDC hdc, const char* name, bool (DeviceContext::*set)(int, int, SIZE*), int x, int y, SIZE* previous)
{
    DeviceContext* dc = Dc(hdc);
    if (!dc)
        return FALSE;
    Rec(dc, name, {x, y});
    return (dc->*set)(x, y, previous);
}

BOOL ScaleExtent(HDC hdc, SIZE (DeviceContext::*extent)() const, BOOL (*set)(HDC, int, int, SIZE*), int xNum,
                 int xDenom, int yNum, int yDenom, SIZE* previous)
{
    DeviceContext* dc = Dc(hdc);
    // A zero denominator is refused here, before the division in MulDiv.
    if (!dc || xDenom == 0 || yDenom == 0)
        return FALSE;
    const SIZE e = (dc->*extent)();
    // MulDiv keeps the product in 64 bits and rounds to nearest, so an extent of 200 scaled by 2/3
    // becomes 133. Both axes are worked out from the extent as read before the change.
    return set(hdc, MulDiv(e.cx, xNum, xDenom), MulDiv(e.cy, yNum, yDenom), previous);
}

// Maps points in place between logical and device space.
BOOL MapPoints(HDC hdc, POINT* points, int count, POINT (DeviceContext::*map)(int, int) const)
{
    DeviceContext* dc = Dc(hdc);
    // A null array is accepted when there is nothing to map; the call then succeeds without
    // touching anything.
    if (!dc || (!points && count > 0))
        return FALSE;
    for (int i = 0; i < count; ++i)
        points[i] = (dc->*map)(points[i].x, points[i].y);
    return TRUE;
}

BOOL DrawPoints(HDC hdc, const char* name, bool (DeviceContext::*draw)(const POINT*, int), const POINT* points,
                int count)
{
    DeviceContext* dc = Dc(hdc);
    if (!dc)
        return FALSE;
    // Tested here, although Rec tests it again, so that the argument vector is not built for a DC
    // that does not record.
    if (dc->Recorder())
        Rec(dc, name, PointArgs(points, count));
    return (dc->*draw)(points, count);
}

// A recorded call on a box (a shape's bounds, a clip rectangle); `failed`
// for a handle that is no DC.
template <class R>
R BoxCall(HDC hdc, const char* name, R (DeviceContext::*call)(int, int, int, int), int left, int top, int right,
          int bottom, std::type_identity_t<R> failed)
{
    // R follows the method passed in: bool for the shapes, an int region complexity for the clip
    // calls. `failed` must therefore suit the kind of call, false for the former and ERROR for the
    // latter.
    DeviceContext* dc = Dc(hdc);
    if (!dc)
        return failed;
    Rec(dc, name, {left, top, right, bottom});
    return (dc->*call)(left, top, right, bottom);
}

// A recorded call without arguments, as the path calls are.
BOOL RecordedCall(HDC hdc, const char* name, bool (DeviceContext::*call)())
{
    DeviceContext* dc = Dc(hdc);
    if (!dc)
        return FALSE;
    Rec(dc, name, {});
    return (dc->*call)();
}

// The pixels a rectangle covers, its corners given in either order.
QRect PixelRect(int left, int top, int right, int bottom)
{
    // GDI rectangles leave out their right and bottom edges while QRect's corners are both inside,
    // hence the - 1. From 10 to 20 covers pixels 10 to 19, in either order of the corners; from 10
    // to 10 gives 10 to 9, which QRect counts as empty.
    return QRect(QPoint(std::min(left, right), std::min(top, bottom)),
                 QPoint(std::max(left, right) - 1, std::max(top, bottom) - 1));
}

QRegion RectRegion(int left, int top, int right, int bottom)
{
    const QRect r = PixelRect(left, top, right, bottom);
    return r.isEmpty() ? QRegion() : QRegion(r);
}

// FillRect and FrameRect: a system colour index + 1 may stand for the brush.
int PaintRect(HDC hdc, const char* name, bool (DeviceContext::*paint)(const RECT&, HBRUSH), const RECT* rect,
              HBRUSH brush)
{
    DeviceContext* dc = Dc(hdc);
    // Resolved before the checks, so an index without a colour or a handle that is no brush ends
    // in the same return of 0 as a missing rectangle, and is not recorded.
    HBRUSH b = ResolveBrush(brush);
    if (!dc || !rect || !b)
        return 0;
    Rec(dc, name, {rect->left, rect->top, rect->right, rect->bottom});
    return (dc->*paint)(*rect, b);
}

// InvertRect and DrawFocusRect: both invert what lies under them.
BOOL InvertArea(HDC hdc, const char* name, bool (DeviceContext::*invert)(const RECT&), const RECT* rect)
{
    DeviceContext* dc = Dc(hdc);
    if (!dc || !rect)
        return FALSE;
    Rec(dc, name, {rect->left, rect->top, rect->right, rect->bottom});
    return (dc->*invert)(*rect);
}

bool IsDisplay(LPCSTR driver, LPCSTR device)
{
    // The device name counts only when no driver is given: any other driver name with the device
    // "DISPLAY" is not the screen. The comparison ignores case.
    return (driver && strcasecmp(driver, "DISPLAY") == 0) || (!driver && device && strcasecmp(device, "DISPLAY") == 0);
}

// A DC, or an information context with `infoOnly`: the display's, or the
// installed printer framework's for any other device.
HDC OpenDC(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODE* init, bool infoOnly)
{
    // `infoOnly` makes no difference for the display. The caller owns the new DC and ends it with
    // DeleteDC.
    if (IsDisplay(driver, device))
        return new DeviceContext(DeviceContext::Kind::Display);
    // Without an installed factory a request for any other device fails with a null handle, as it
    // does when driver and device are both null.
    if (PrinterDcFactory factory = GetPrinterDcFactory())
        return factory(driver, device, output, init, infoOnly);
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// Device contexts

HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODE* init)
{
    return OpenDC(driver, device, output, init, false);
}

HDC CreateIC(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODE* init)
{
    return OpenDC(driver, device, output, init, true);
}

HDC CreateCompatibleDC(HDC hdc)
{
    auto* dc = new DeviceContext(DeviceContext::Kind::Memory);
    // Only the capabilities are taken over from the model DC; colours, mapping and selected
    // objects start fresh. If `hdc` is no DC, the new one simply keeps the capabilities it was
    // constructed with.
    if (DeviceContext* like = Dc(hdc))
        dc->SetCaps(like->Caps());
    return dc;
}

BOOL DeleteDC(HDC hdc)
{
    DeviceContext* dc = Dc(hdc);
    if (!dc)
        return FALSE;
    delete dc;
    return TRUE;
}

int GetDeviceCaps(HDC hdc, int index)
{
    DeviceContext* dc = Dc(hdc);
    return dc ? dc->DeviceCap(index) : 0;
}

int SaveDC(HDC hdc)
{
    DeviceContext* dc = Dc(hdc);
    if (!dc)
        return 0;
    Rec(dc, "SaveDC", {});
    return dc->Save();
}

BOOL RestoreDC(HDC hdc, int saved)
{
    DeviceContext* dc = Dc(hdc);
    if (!dc)
        return FALSE;
    Rec(dc, "RestoreDC", {saved});
    return dc->Restore(saved);
}

// ---------------------------------------------------------------------------
// Drawing objects

HPEN CreatePen(int style, int width, COLORREF color)
{
    const LOGPEN lp{static_cast<UINT>(style), {width, 0}, color};
    return CreatePenIndirect(&lp);
}

HPEN CreatePenIndirect(const LOGPEN* lp)
{
    if (!lp)
        return nullptr;
    // The mask strips the other style bits for the check only. The pen is given the whole LOGPEN,
    // so those bits are still there for whoever reads its style.
    const int style = static_cast<int>(lp->lopnStyle & PS_STYLE_MASK);
    if (style > PS_INSIDEFRAME && style != 7 && style != 8)
        return nullptr;
    return new GdiPen(*lp);
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    auto* b = new GdiBrush;
    b->m_style = BS_SOLID;
    b->m_color = color;
    return b;
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color)
{
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS)
        return nullptr;
    auto* b = new GdiBrush;
    b->m_style = BS_HATCHED;
    b->m_color = color;
    b->m_hatch = hatch;
    return b;
}

HBRUSH CreatePatternBrush(HBITMAP bitmap)
{
    auto* bmp = static_cast<GdiBitmap*>(LookupGdiObject(bitmap, OBJ_BITMAP));
    if (!bmp || bmp->m_image.isNull())
        return nullptr;
    auto* b = new GdiBrush;
    b->m_style = BS_PATTERN;
    // The brush gets pixels of its own, so later drawing into the bitmap, or deleting it, leaves
    // the pattern as it was.
    b->m_pattern = bmp->m_image.copy();
    // Has to be noted separately, because a monochrome bitmap made here is held as a 32-bit image
    // too and its pixels alone would not tell.
    b->m_monoPattern = bmp->IsMono();
    return b;
}

// Takes a packed DIB, header and bits in one block. The block stays locked through parsing and
// unpacking and is unlocked on success and failure alike; it remains the caller's, and the brush
// keeps no pointer into it.
HBRUSH CreateDIBPatternBrush(HGLOBAL packedDib, UINT usage)
{
    if (usage != DIB_RGB_COLORS)
        return nullptr;
    const void* p = GlobalLock(packedDib);
    if (!p)
        return nullptr;
    DibInfo dib;
    HBRUSH result = nullptr;
    if (ParsePackedDib(p, GlobalSize(packedDib), &dib, nullptr))
        result = PatternBrushFromDib(dib);
    GlobalUnlock(packedDib);
    return result;
}

HBRUSH CreateDIBPatternBrushPt(const void* packedDib, UINT usage)
{
    if (usage != DIB_RGB_COLORS || !packedDib)
        return nullptr;
    // If the pointer is the start of a memory block, the block's size limits the read. Otherwise
    // the length is what the header describes: header, masks and colour table plus the bits that
    // follow them.
    std::size_t size = KnownSize(packedDib);
    if (!size) {
        const auto* p = static_cast<const BYTE*>(packedDib);
        DWORD hsize;
        std::memcpy(&hsize, p, 4);
        // The same test as in DibFromPointers, needed because HeaderLength and BitsLength read 40
        // bytes for any size other than 12.
        if (hsize != 12 && hsize < 40)
            return nullptr;
        size = HeaderLength(p) + BitsLength(p);
    }
    DibInfo dib;
    if (!ParsePackedDib(packedDib, size, &dib, nullptr))
        return nullptr;
    GdiBrush* b = PatternBrushFromDib(dib);
    if (b)
        b->m_style = BS_DIBPATTERNPT;
    return b;
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* lb)
{
    if (!lb)
        return nullptr;
    // The style decides what lbHatch holds: a hatch index, a bitmap handle, a memory handle or a
    // pointer. For the two DIB styles the low word of lbColor is not a colour but the usage flag.
    switch (lb->lbStyle) {
    case BS_SOLID:
        return CreateSolidBrush(lb->lbColor);
    case BS_NULL:
        // This is the shared stock brush, not a new object as in the other cases.
        return GetStockObject(NULL_BRUSH);
    case BS_HATCHED:
        return CreateHatchBrush(static_cast<int>(lb->lbHatch), lb->lbColor);
    case BS_PATTERN:
        return CreatePatternBrush(reinterpret_cast<HBITMAP>(lb->lbHatch));
    case BS_DIBPATTERN:
        return CreateDIBPatternBrush(static_cast<HGLOBAL>(lb->lbHatch), LOWORD(lb->lbColor));
    case BS_DIBPATTERNPT:
        return CreateDIBPatternBrushPt(reinterpret_cast<const void*>(lb->lbHatch), LOWORD(lb->lbColor));
    default:
        return nullptr;
    }
}

HFONT CreateFontIndirect(const LOGFONT* lf)
{
    if (!lf)
        return nullptr;
    return new GdiFont(*lf);
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                 DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                 DWORD pitchAndFamily, LPCSTR face)
{
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = static_cast<BYTE>(italic);
    lf.lfUnderline = static_cast<BYTE>(underline);
    lf.lfStrikeOut = static_cast<BYTE>(strikeOut);
    lf.lfCharSet = static_cast<BYTE>(charSet);
    lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    lf.lfQuality = static_cast<BYTE>(quality);
    lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    // The structure was zeroed and at most LF_FACESIZE - 1 characters are copied, so a longer name
    // is cut and still ends in a NUL. A null face leaves the name empty.
    if (face)
        std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

// Makes a black 32-bit bitmap. The DC is not consulted, so the depth is the same for a display, a
// printer or a memory DC.
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height)
{
    if (width < 0 || height < 0)
        return nullptr;
    // An empty size still yields a usable handle, a single black pixel that reports 1 bit. This
    // comes before the image is created because QImage would give a null image for a zero width or
    // height.
    if (width == 0 || height == 0) {
        QImage img(1, 1, QImage::Format_RGB32);
        img.fill(0xFF000000u);
        return MakeBitmap(std::move(img), 1);
    }
    if (std::int64_t(width) * height > kMaxBitmapPixels)
        return nullptr;
    QImage img(width, height, QImage::Format_RGB32);
    if (img.isNull())
        return nullptr;
    img.fill(0xFF000000u);
    return MakeBitmap(std::move(img), 32);
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    if (width <= 0 || height <= 0 || planes != 1)
        return nullptr;
    if (bitsPerPixel != 1 && bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32)
        return nullptr;
    if (std::int64_t(width) * height > kMaxBitmapPixels)
        return nullptr;
    QImage img(width, height, QImage::Format_RGB32);
    if (img.isNull())
        return nullptr;
    // Without `bits` this is the final content, a black bitmap; with them every pixel is
    // overwritten below.
    img.fill(0xFF000000u);
    if (bits) {
        // Device bitmap rows are padded to 2 bytes, top row first.
        const std::size_t stride = ((std::size_t(width) * bitsPerPixel + 15) / 16) * 2;
        const auto* src = static_cast<const BYTE*>(bits);
        for (int y = 0; y < height; ++y) {
            const BYTE* s = src + std::size_t(y) * stride;
            auto* d = reinterpret_cast<std::uint32_t*>(img.scanLine(y));
            for (int x = 0; x < width; ++x) {
                switch (bitsPerPixel) {
                case 1:
                    // The leftmost pixel is the highest bit of its byte: x = 9 tests 0x40 of byte
                    // 1. A set bit becomes white and a clear one black.
                    d[x] = (s[x / 8] & (0x80 >> (x % 8))) ? 0xFFFFFFFFu : 0xFF000000u;
                    break;
                case 16: {
                    // Low byte first, then 5 bits each of red, green and blue with the top bit
                    // unused. Repeating the top 3 bits at the bottom stretches 0..31 over 0..255:
                    // 31 gives 248 | 7 = 255 and 16 gives 128 | 4 = 132.
                    const unsigned v = s[2 * x] | (s[2 * x + 1] << 8);
                    const unsigned r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
                    d[x] = 0xFF000000u | (((r << 3) | (r >> 2)) << 16) | (((g << 3) | (g >> 2)) << 8) |
                           ((b << 3) | (b >> 2));
                    break;
                }
                case 24:
                    // The source bytes run blue, green, red, while the pixel holds red in its
                    // higher bits.
                    d[x] = 0xFF000000u | (std::uint32_t(s[3 * x + 2]) << 16) | (std::uint32_t(s[3 * x + 1]) << 8) |
                           s[3 * x];
                    break;
                default:
                    // The fourth source byte is ignored and the alpha set to opaque.
                    d[x] = 0xFF000000u | (std::uint32_t(s[4 * x + 2]) << 16) | (std::uint32_t(s[4 * x + 1]) << 8) |
                           s[4 * x];
                    break;
                }
            }
        }
    }
    // The image is 32-bit in all cases; the depth asked for is kept beside it, to be reported by
    // GetObject.
    return MakeBitmap(std::move(img), static_cast<int>(bitsPerPixel));
}

// Has two modes. Without CBM_INIT the header's size alone matters and the result is a black
// bitmap. With it, size and pixels both come from `info` and `bits`, and `header` is merely
// required to be there.
HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage)
{
    if (!header)
        return nullptr;
    if (!(init & CBM_INIT)) {
        const LONG w = header->biWidth;
        const LONG h = header->biHeight < 0 ? -header->biHeight : header->biHeight;
        if (w <= 0 || h <= 0)
            return nullptr;
        return CreateCompatibleBitmap(hdc, w, h);
    }
    if (usage != DIB_RGB_COLORS || !info || !bits)
        return nullptr;
    DibInfo dib;
    if (!DibFromPointers(info, bits, &dib))
        return nullptr;
    return MakeBitmap(ImageFromDib(dib), 32);
}

HGDIOBJ GetStockObject(int index) { return StockGdiObject(index); }

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj)
{
    DeviceContext* dc = Dc(hdc);
    HGDIOBJ__* o = LookupGdiObject(obj);
    // An object already marked for deletion is not accepted, since it would go away as soon as the
    // last DC using it lets go.
    if (!dc || !o || o->IsDeletePending())
        return nullptr;
    // Records what kind of object was selected, not the handle, whose value would differ from run
    // to run.
    Rec(dc, "SelectObject", {static_cast<int>(o->Kind())});
    return dc->Select(o);
}

BOOL DeleteObject(HGDIOBJ obj)
{
    HGDIOBJ__* o = LookupGdiObject(obj);
    if (!o)
        return FALSE;
    // A bitmap in use by a DC cannot go; pens, brushes and fonts go once
    // the last DC lets them go.
    if (o->Kind() == OBJ_BITMAP && static_cast<GdiBitmap*>(o)->m_selectedIn)
        return FALSE;
    o->RequestDelete();
    return TRUE;
}

int GetObject(HGDIOBJ obj, int size, LPVOID buffer)
{
    HGDIOBJ__* o = LookupGdiObject(obj);
    if (!o)
        return 0;
    // Shared by all kinds: a null buffer asks for the size needed, otherwise at most `size` bytes
    // are copied and their number returned. A short buffer gets the front part of the structure,
    // and a negative size copies nothing.
    auto copyOut = [&](const void* data, int n) {
        if (!buffer)
            return n;
        const int k = std::clamp(size, 0, n);
        std::memcpy(buffer, data, static_cast<std::size_t>(k));
        return k;
    };
    switch (o->Kind()) {
    case OBJ_PEN:
        return copyOut(&static_cast<GdiPen*>(o)->m_log, sizeof(LOGPEN));
    case OBJ_BRUSH: {
        const auto* b = static_cast<GdiBrush*>(o);
        const LOGBRUSH lb{b->m_style, b->m_color, static_cast<std::uintptr_t>(b->m_hatch)};
        return copyOut(&lb, sizeof lb);
    }
    case OBJ_FONT:
        return copyOut(&static_cast<GdiFont*>(o)->m_log, sizeof(LOGFONT));
    case OBJ_BITMAP: {
        const auto* b = static_cast<GdiBitmap*>(o);
        BITMAP bm{};
        bm.bmWidth = b->Width();
        bm.bmHeight = b->Height();
        // Rows are counted in whole 16-bit words, as in CreateBitmap. The product is formed in 64
        // bits because width times depth can pass the int range.
        bm.bmWidthBytes = static_cast<LONG>(((std::int64_t(b->Width()) * b->m_bitsPixel + 15) / 16) * 2);
        bm.bmPlanes = 1;
        bm.bmBitsPixel = static_cast<WORD>(b->m_bitsPixel);
        return copyOut(&bm, sizeof bm);
    }
    default:
        return 0;
    }
}

// Accepts DC handles as well as drawing objects. The two are looked up separately, so a handle
// that is no drawing object is tried as a DC before 0 is returned.
DWORD GetObjectType(HGDIOBJ obj)
{
    if (HGDIOBJ__* o = LookupGdiObject(obj))
        return o->Kind();
    if (DeviceContext* dc = DeviceContext::From(reinterpret_cast<HDC>(obj)))
        return dc->GetKind() == DeviceContext::Kind::Memory ? OBJ_MEMDC : OBJ_DC;
    return 0;
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type)
{
    DeviceContext* dc = Dc(hdc);
    return dc ? dc->Current(type) : nullptr;
}

LONG GetBitmapBits(HBITMAP bitmap, LONG bytes, LPVOID bits)
{
    auto* b = static_cast<GdiBitmap*>(LookupGdiObject(bitmap, OBJ_BITMAP));
    if (!b || !bits || bytes <= 0)
        return 0;
    // The output has two layouts: 1 bit a pixel for monochrome bitmaps and 4 bytes a pixel for all
    // others.
    const int bpp = b->IsMono() ? 1 : 32;
    const std::size_t stride = ((std::size_t(b->Width()) * bpp + 15) / 16) * 2;
    auto* out = static_cast<BYTE*>(bits);
    std::size_t written = 0;
    for (int y = 0; y < b->Height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(b->m_image.constScanLine(y));
        // Each row is put together in a zeroed buffer, so padding bits are 0, and a row the caller
        // has room for only in part can be cut while it is copied.
        std::vector<BYTE> line(stride, 0);
        for (int x = 0; x < b->Width(); ++x) {
            if (bpp == 1) {
                // The alpha byte is masked off, as it is set even for black. Any colour other than
                // black becomes a set bit.
                if ((row[x] & 0xFFFFFF) != 0)
                    line[std::size_t(x / 8)] |= BYTE(0x80 >> (x % 8));
            } else {
                std::memcpy(&line[std::size_t(x) * 4], &row[x], 4);
                // Clears the alpha the image carries, so the filler byte is 0.
                line[std::size_t(x) * 4 + 3] = 0;
            }
        }
        // `written` stays below `bytes` while the loop runs, so the subtraction cannot wrap. With
        // 2-byte rows and room for 3 bytes, the first pass copies 2 and the second 1.
        const std::size_t n = std::min(stride, std::size_t(bytes) - written);
        std::memcpy(out + written, line.data(), n);
        written += n;
        if (written >= std::size_t(bytes))
            break;
    }
    return static_cast<LONG>(written);
}

COLORREF GetSysColor(int index)
{
    // The classic Windows colour scheme.
    static const COLORREF colours[] = {
        RGB(192, 192, 192), RGB(0, 128, 128),   RGB(0, 0, 128),     RGB(128, 128, 128), RGB(192, 192, 192),
        RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(255, 255, 255),
        RGB(192, 192, 192), RGB(192, 192, 192), RGB(128, 128, 128), RGB(0, 0, 128),     RGB(255, 255, 255),
        RGB(192, 192, 192), RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0),       RGB(192, 192, 192),
        RGB(255, 255, 255), RGB(0, 0, 0),       RGB(223, 223, 223), RGB(0, 0, 0),       RGB(255, 255, 225),
    };
    // Index 0 to 24 picks an entry, so the order of the table is part of the interface. The 0
    // returned for other indexes is also the value of black, so a caller cannot tell them apart by
    // it.
    if (index < 0 || index >= static_cast<int>(sizeof colours / sizeof colours[0]))
        return 0;
    return colours[index];
}

// Creates a brush on first use and hands out the same one afterwards. The array has one slot for
// each entry of the table in GetSysColor, so a colour added there needs the 25 here raised too.
HBRUSH GetSysColorBrush(int index)
{
    static HGDIOBJ__* brushes[25] = {};
    if (index < 0 || index >= 25)
        return nullptr;
    if (!brushes[index]) {
        auto* b = new GdiBrush;
        b->m_style = BS_SOLID;
        b->m_color = GetSysColor(index);
        // The cache keeps this pointer for the rest of the run, so the brush is marked as stock
        // rather than as an object that belongs to a caller.
        b->MarkStock();
        brushes[index] = b;
    }
    return brushes[index];
}

// ---------------------------------------------------------------------------
// Attributes

int SetROP2(HDC hdc, int rop2) { return SetValue(hdc, "SetROP2", &DeviceContext::SetRop2, rop2, 0); }

int GetROP2(HDC hdc) { return ValueOf(hdc, &DeviceContext::Rop2, 0); }

int SetBkMode(HDC hdc, int mode) { return SetValue(hdc, "SetBkMode", &DeviceContext::SetBkMode, mode, 0); }

int GetBkMode(HDC hdc) { return ValueOf(hdc, &DeviceContext::BkMode, 0); }

COLORREF SetBkColor(HDC hdc, COLORREF color)
{
    // Failure is CLR_INVALID because 0 is a valid colour, black.
    return SetValue(hdc, "SetBkColor", &DeviceContext::SetBkColor, color, CLR_INVALID);
}

COLORREF GetBkColor(HDC hdc) { return ValueOf(hdc, &DeviceContext::BkColor, CLR_INVALID); }

COLORREF SetTextColor(HDC hdc, COLORREF color)
{
    return SetValue(hdc, "SetTextColor", &DeviceContext::SetTextColor, color, CLR_INVALID);
}

COLORREF GetTextColor(HDC hdc) { return ValueOf(hdc, &DeviceContext::TextColor, CLR_INVALID); }

UINT SetTextAlign(HDC hdc, UINT align)
{
    // Failure is GDI_ERROR because 0 is a valid alignment, left and top.
    return SetValue(hdc, "SetTextAlign", &DeviceContext::SetTextAlign, align, GDI_ERROR);
}

UINT GetTextAlign(HDC hdc) { return ValueOf(hdc, &DeviceContext::TextAlign, GDI_ERROR); }

int SetPolyFillMode(HDC hdc, int mode)
{
    return SetValue(hdc, "SetPolyFillMode", &DeviceContext::SetPolyFillMode, mode, 0);
}

int GetPolyFillMode(HDC hdc) { return ValueOf(hdc, &DeviceContext::PolyFillMode, 0); }

// The null name keeps this setting out of recordings; the brush origin, arc direction and
// character spacing below are left out in the same way.
int SetStretchBltMode(HDC hdc, int mode) { return SetValue(hdc, nullptr, &DeviceContext::SetStretchMode, mode, 0); }

int GetStretchBltMode(HDC hdc) { return ValueOf(hdc, &DeviceContext::StretchMode, 0); }

BOOL SetBrushOrgEx(HDC hdc, int x, int y, POINT* previous)
{
    return SetPointValue(hdc, nullptr, &DeviceContext::SetBrushOrg, x, y, previous);
}

BOOL GetBrushOrgEx(HDC hdc, POINT* origin) { return ReadOut(hdc, origin, &DeviceContext::BrushOrg); }

int SetArcDirection(HDC hdc, int direction)
{
    return SetValue(hdc, nullptr, &DeviceContext::SetArcDirection, direction, 0);
}

int GetArcDirection(HDC hdc) { return ValueOf(hdc, &DeviceContext::ArcDirection, 0); }

int SetTextCharacterExtra(HDC hdc, int extra)
{
    // Spacing may be zero or negative, so failure is reported with the lowest int instead.
    return SetValue(hdc, nullptr, &DeviceContext::SetCharExtra, extra, static_cast<int>(0x80000000));
}

int GetTextCharacterExtra(HDC hdc) { return ValueOf(hdc, &DeviceContext::CharExtra, static_cast<int>(0x80000000)); }

// ---------------------------------------------------------------------------
// Mapping

int SetMapMode(HDC hdc, int mode) { return SetValue(hdc, "SetMapMode", &DeviceContext::SetMapMode, mode, 0); }

int GetMapMode(HDC hdc) { return ValueOf(hdc, &DeviceContext::MapMode, 0); }

BOOL SetWindowOrgEx(HDC hdc, int x, int y, POINT* previous)
{
    return SetPointValue(hdc, "SetWindowOrgEx", &DeviceContext::SetWindowOrg, x, y, previous);
}

BOOL GetWindowOrgEx(HDC hdc, POINT* origin) { return ReadOut(hdc, origin, &DeviceContext::WindowOrg); }

BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, POINT* previous)
{
    return OffsetOrigin(hdc, &DeviceContext::WindowOrg, SetWindowOrgEx, dx, dy, previous);
}

BOOL SetWindowExtEx(HDC hdc, int x, int y, SIZE* previous)
{
    return SetExtent(hdc, "SetWindowExtEx", &DeviceContext::SetWindowExt, x, y, previous);
}

BOOL GetWindowExtEx(HDC hdc, SIZE* extent) { return ReadOut(hdc, extent, &DeviceContext::WindowExt); }

BOOL ScaleWindowExtEx(HDC hdc, int xNum, int xDenom, int yNum, int yDenom, SIZE* previous)
{
    return ScaleExtent(hdc, &DeviceContext::WindowExt, SetWindowExtEx, xNum, xDenom, yNum, yDenom, previous);
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* previous)
{
    return SetPointValue(hdc, "SetViewportOrgEx", &DeviceContext::SetViewportOrg, x, y, previous);
}

BOOL GetViewportOrgEx(HDC hdc, POINT* origin) { return ReadOut(hdc, origin, &DeviceContext::ViewportOrg); }

BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, POINT* previous)
{
    return OffsetOrigin(hdc, &DeviceContext::ViewportOrg, SetViewportOrgEx, dx, dy, previous);
}

BOOL SetViewportExtEx(HDC hdc, int x, int y, SIZE* previous)
{
    return SetExtent(hdc, "SetViewportExtEx", &DeviceContext::SetViewportExt, x, y, previous);
}

BOOL GetViewportExtEx(HDC hdc, SIZE* extent) { return ReadOut(hdc, extent, &DeviceContext::ViewportExt); }

BOOL ScaleViewportExtEx(HDC hdc, int xNum, int xDenom, int yNum, int yDenom, SIZE* previous)
{
    return ScaleExtent(hdc, &DeviceContext::ViewportExt, SetViewportExtEx, xNum, xDenom, yNum, yDenom, previous);
}

BOOL LPtoDP(HDC hdc, POINT* points, int count) { return MapPoints(hdc, points, count, &DeviceContext::ToDevice); }

BOOL DPtoLP(HDC hdc, POINT* points, int count) { return MapPoints(hdc, points, count, &DeviceContext::ToLogical); }

// ---------------------------------------------------------------------------
// Lines and shapes

BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous)
{
    return SetPointValue(hdc, "MoveToEx", &DeviceContext::MoveTo, x, y, previous);
}

BOOL GetCurrentPositionEx(HDC hdc, POINT* position) { return ReadOut(hdc, position, &DeviceContext::Position); }

BOOL LineTo(HDC hdc, int x, int y)
{
    DeviceContext* dc = Dc(hdc);
    if (!dc)
        return FALSE;
    Rec(dc, "LineTo", {x, y});
    return dc->LineTo(x, y);
}

BOOL Polyline(HDC hdc, const POINT* points, int count)
{
    return DrawPoints(hdc, "Polyline", &DeviceContext::Polyline, points, count);
}

BOOL PolylineTo(HDC hdc, const POINT* points, int count)
{
    return DrawPoints(hdc, "PolylineTo", &DeviceContext::PolylineTo, points, count);
}

// A single polygon is drawn as a PolyPolygon of one, so both share a drawing path; the recording
// still tells them apart by name.
BOOL Polygon(HDC hdc, const POINT* points, int count)
{
    DeviceContext* dc = Dc(hdc);
    if (!dc)
        return FALSE;
    if (dc->Recorder())
        Rec(dc, "Polygon", PointArgs(points, count));
    const INT counts[1] = {count};
    return dc->Polygon(points, counts, 1);
}

BOOL PolyPolygon(HDC hdc, const POINT* points, const INT* counts, int polygons)
{
    DeviceContext* dc = Dc(hdc);
    if (!dc || !counts || polygons <= 0)
        return FALSE;
    if (dc->Recorder()) {
        // Recorded as the number of polygons, then their point counts, then all points: counts of
        // 3 and 4 give 2, 3, 4 and 14 coordinates.
        std::vector<int> args{polygons};
        int total = 0;
        for (int i = 0; i < polygons; ++i) {
            args.push_back(counts[i]);
            // A negative count adds nothing, so it cannot shorten the run of points recorded for
            // the other polygons.
            total += std::max(0, counts[i]);
        }
        for (int i = 0; points && i < total; ++i) {
            args.push_back(points[i].x);
            args.push_back(points[i].y);
        }
        Rec(dc, "PolyPolygon", std::move(args));
    }
    return dc->Polygon(points, counts, polygons);
}

// Draws one polyline after another from a single array: with counts 2 and 3 the second starts at
// the third point. It stops at the first that fails, and those before it stay drawn.
BOOL PolyPolyline(HDC hdc, const POINT* points, const DWORD* counts, DWORD polylines)
{
    DeviceContext* dc = Dc(hdc);
    if (!dc || !points || !counts)
        return FALSE;
    std::size_t offset = 0;
    for (DWORD i = 0; i < polylines; ++i) {
        if (!dc->Polyline(points + offset, static_cast<int>(counts[i])))
            return FALSE;
        offset += counts[i];
    }
    return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom)
{
    return BoxCall(hdc, "Rectangle", &DeviceContext::Rectangle, left, top, right, bottom, false);
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom)
{
    return BoxCall(hdc, "Ellipse", &DeviceContext::Ellipse, left, top, right, bottom, false);
}

BOOL Arc(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    DeviceContext* dc = Dc(hdc);
    if (!dc)
        return FALSE;
    Rec(dc, "Arc", {left, top, right, bottom, xStart, yStart, xEnd, yEnd});
    return dc->Arc(left, top, right, bottom, xStart, yStart, xEnd, yEnd);
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color)
{
    DeviceContext* dc = Dc(hdc);
    if (!dc)
        return CLR_INVALID;
    Rec(dc, "SetPixel", {x, y, static_cast<int>(color)});
    return dc->SetPixel(x, y, color);
}

// Goes through SetPixel, so it appears in recordings under that name.
BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color) { return SetPixel(hdc, x, y, color) != CLR_INVALID; }

COLORREF GetPixel(HDC hdc, int x, int y)
{
    DeviceContext* dc = Dc(hdc);
    return dc ? dc->GetPixel(x, y) : CLR_INVALID;
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush)
{
    return PaintRect(hdc, "FillRect", &DeviceContext::FillRect, rect, brush);
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush)
{
    return PaintRect(hdc, "FrameRect", &DeviceContext::FrameRect, rect, brush);
}

BOOL InvertRect(HDC hdc, const RECT* rect) { return InvertArea(hdc, "InvertRect", &DeviceContext::InvertRect, rect); }

BOOL DrawFocusRect(HDC hdc, const RECT* rect)
{
    return InvertArea(hdc, "DrawFocusRect", &DeviceContext::DrawFocusRect, rect);
}

// ---------------------------------------------------------------------------
// Block transfers

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop)
{
    DeviceContext* dc = Dc(hdc);
    if (!dc)
        return FALSE;
    Rec(dc, "PatBlt", {x, y, width, height, static_cast<int>(rop)});
    return dc->PatBlt(x, y, width, height, rop);
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop)
{
    DeviceContext* dc = Dc(dest);
    if (!dc)
        return FALSE;
    Rec(dc, "BitBlt", {x, y, width, height, xSrc, ySrc, static_cast<int>(rop)});
    // A BitBlt is a StretchBlt with equal source and destination sizes; the last argument tells
    // the DC which of the two calls it was. The source may be no DC at all, as raster operations
    // such as PATCOPY do not read one, so its check is left to the DC.
    return dc->StretchBlt(x, y, width, height, Dc(src), xSrc, ySrc, width, height, rop, true);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth,
                int srcHeight, DWORD rop)
{
    DeviceContext* dc = Dc(dest);
    if (!dc)
        return FALSE;
    Rec(dc, "StretchBlt", {x, y, width, height, xSrc, ySrc, srcWidth, srcHeight, static_cast<int>(rop)});
    return dc->StretchBlt(x, y, width, height, Dc(src), xSrc, ySrc, srcWidth, srcHeight, rop, false);
}

int StretchDIBits(HDC hdc, int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth, int srcHeight,
                  const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop)
{
    DeviceContext* dc = Dc(hdc);
    if (!dc || usage != DIB_RGB_COLORS)
        return 0;
    // Recorded before the DIB is looked at, so a call whose DIB turns out unreadable is in the
    // recording too.
    Rec(dc, "StretchDIBits", {x, y, width, height, xSrc, ySrc, srcWidth, srcHeight, static_cast<int>(rop)});
    DibInfo dib;
    if (!DibFromPointers(info, bits, &dib))
        return 0;
    const QImage img = ImageFromDib(dib);
    if (img.isNull())
        return 0;
    // DIB source coordinates count rows from the bottom for bottom-up DIBs.
    const int sy = dib.topDown ? ySrc : dib.height - ySrc - srcHeight;
    dc->StretchImage(x, y, width, height, img, xSrc, sy, srcWidth, srcHeight, rop);
    // Success is reported as the number of source rows asked for, and the result of the drawing
    // itself does not enter into it.
    return srcHeight;
}

// ---------------------------------------------------------------------------
// Text

BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int length)
{
    DeviceContext* dc = Dc(hdc);
    if (!dc)
        return FALSE;
    RecText(dc, "TextOut", {x, y}, text, length);
    return dc->TextOut(x, y, text, length);
}

BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT length, const INT* dx)
{
    DeviceContext* dc = Dc(hdc);
    if (!dc)
        return FALSE;
    if (GdiRecorder* r = dc->Recorder()) {
        std::vector<int> args{x, y, static_cast<int>(options)};
        // The rectangle is optional, so a record has three numbers without it and seven with it.
        if (rect)
            args.insert(args.end(), {rect->left, rect->top, rect->right, rect->bottom});
        r->Record(*dc, "ExtTextOut", std::move(args),
                  text && length > 0 ? std::string(text, std::size_t(length)) : std::string());
    }
    return dc->ExtTextOut(x, y, options, rect, text, static_cast<int>(length), dx);
}

int DrawText(HDC hdc, LPCSTR text, int length, RECT* rect, UINT format)
{
    DeviceContext* dc = Dc(hdc);
    if (!dc || !text || !rect)
        return 0;
    // A negative length means the text ends at its NUL. It is resolved here so that the recorder
    // and the DC get the same count.
    const int n = length < 0 ? static_cast<int>(std::strlen(text)) : length;
    // The corners are recorded before the call because DrawText may write to the rectangle, as it
    // does for DT_CALCRECT.
    RecText(dc, "DrawText", {rect->left, rect->top, rect->right, rect->bottom, static_cast<int>(format)}, text, n);
    return dc->DrawText(text, n, rect, format);
}

BOOL GetTextExtentPoint32(HDC hdc, LPCSTR text, int length, SIZE* size)
{
    DeviceContext* dc = Dc(hdc);
    // Null text is accepted when the length is 0, so an empty text can be measured.
    if (!dc || !size || length < 0 || (length > 0 && !text))
        return FALSE;
    *size = dc->TextExtent(text, length);
    return TRUE;
}

BOOL GetTextExtentPoint(HDC hdc, LPCSTR text, int length, SIZE* size)
{
    return GetTextExtentPoint32(hdc, text, length, size);
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* metrics)
{
    DeviceContext* dc = Dc(hdc);
    if (!dc || !metrics)
        return FALSE;
    dc->TextMetrics(metrics);
    return TRUE;
}

int GetTextFace(HDC hdc, int size, LPSTR face)
{
    DeviceContext* dc = Dc(hdc);
    if (!dc)
        return 0;
    // This is the name the selected font was created with, not that of the face Qt may have put in
    // its place.
    const char* name = dc->LogFont()->m_log.lfFaceName;
    const int len = static_cast<int>(std::strlen(name));
    // The two results count differently: the query without a buffer includes the closing NUL, the
    // copy does not. For "Arial" the query gives 6, while a buffer of 4 receives "Ari" and returns
    // 3.
    if (!face)
        return len + 1;
    if (size <= 0)
        return 0;
    const int n = std::min(len, size - 1);
    std::memcpy(face, name, static_cast<std::size_t>(n));
    face[n] = '\0';
    return n;
}

// ---------------------------------------------------------------------------
// Regions and clipping

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    return RegionHandle(RectRegion(left, top, right, bottom));
}

HRGN CreateRectRgnIndirect(const RECT* rect)
{
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom)
{
    return RegionHandle(EllipseRegion(left, top, right, bottom));
}

HRGN CreateEllipticRgnIndirect(const RECT* rect)
{
    return rect ? CreateEllipticRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode)
{
    const INT counts[1] = {count};
    return CreatePolyPolygonRgn(points, counts, 1, fillMode);
}

HRGN CreatePolyPolygonRgn(const POINT* points, const INT* counts, int polygons, int fillMode)
{
    if (!points || !counts || polygons <= 0)
        return nullptr;
    ScanConverter scan;
    std::size_t offset = 0;
    for (int i = 0; i < polygons; ++i) {
        // One ring with fewer than two points fails the whole call. No region object exists yet at
        // this point, so there is nothing to release.
        if (counts[i] < 2)
            return nullptr;
        scan.AddRing(points + offset, counts[i]);
        offset += std::size_t(counts[i]);
    }
    // Only WINDING selects the winding rule; any other mode value is treated as its opposite.
    return RegionHandle(RegionFromScan(scan, fillMode == WINDING));
}

BOOL SetRectRgn(HRGN rgn, int left, int top, int right, int bottom)
{
    GdiRegion* r = Rgn(rgn);
    if (!r)
        return FALSE;
    r->m_region = RectRegion(left, top, right, bottom);
    return TRUE;
}

// The destination has to be an existing region and is overwritten. It may also be one of the
// sources, since the result is complete before it is assigned.
int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode)
{
    GdiRegion* d = Rgn(dest);
    GdiRegion* a = Rgn(src1);
    if (!d || !a)
        return ERROR;
    // Handled before the second source is looked up, because a copy does not use it and callers
    // may pass null.
    if (mode == RGN_COPY) {
        d->m_region = a->m_region;
        return GdiRegion::Complexity(d->m_region);
    }
    GdiRegion* b = Rgn(src2);
    if (!b)
        return ERROR;
    switch (mode) {
    case RGN_AND: d->m_region = a->m_region.intersected(b->m_region); break;
    case RGN_OR: d->m_region = a->m_region.united(b->m_region); break;
    case RGN_XOR: d->m_region = a->m_region.xored(b->m_region); break;
    case RGN_DIFF: d->m_region = a->m_region.subtracted(b->m_region); break;
    // An unknown mode leaves the destination as it was.
    default: return ERROR;
    }
    return GdiRegion::Complexity(d->m_region);
}

BOOL EqualRgn(HRGN a, HRGN b)
{
    GdiRegion* ra = Rgn(a);
    GdiRegion* rb = Rgn(b);
    if (!ra || !rb)
        return FALSE;
    return ra->m_region == rb->m_region;
}

int OffsetRgn(HRGN rgn, int dx, int dy)
{
    GdiRegion* r = Rgn(rgn);
    if (!r)
        return ERROR;
    r->m_region.translate(dx, dy);
    return GdiRegion::Complexity(r->m_region);
}

int GetRgnBox(HRGN rgn, RECT* rect)
{
    GdiRegion* r = Rgn(rgn);
    if (!r || !rect)
        return ERROR;
    const QRect b = r->m_region.boundingRect();
    *rect = b.isEmpty() ? RECT{0, 0, 0, 0} : RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
    return GdiRegion::Complexity(r->m_region);
}

BOOL PtInRegion(HRGN rgn, int x, int y)
{
    GdiRegion* r = Rgn(rgn);
    return r && r->m_region.contains(QPoint(x, y));
}

BOOL RectInRegion(HRGN rgn, const RECT* rect)
{
    GdiRegion* r = Rgn(rgn);
    if (!r || !rect)
        return FALSE;
    const QRect q = PixelRect(rect->left, rect->top, rect->right, rect->bottom);
    // A rectangle without area touches nothing, whatever the region; the corners may come in
    // either order.
    return !q.isEmpty() && r->m_region.intersects(q);
}

BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH brush)
{
    DeviceContext* dc = Dc(hdc);
    GdiRegion* r = Rgn(rgn);
    HBRUSH b = ResolveBrush(brush);
    if (!dc || !r || !b)
        return FALSE;
    // Only the name is recorded, as for PaintRgn and InvertRgn; the region's shape does not appear
    // in the recording.
    Rec(dc, "FillRgn", {});
    return dc->FillRegion(r->m_region, b);
}

BOOL PaintRgn(HDC hdc, HRGN rgn)
{
    DeviceContext* dc = Dc(hdc);
    GdiRegion* r = Rgn(rgn);
    if (!dc || !r)
        return FALSE;
    Rec(dc, "PaintRgn", {});
    // Differs from FillRgn only in using the brush selected in the DC.
    return dc->FillRegion(r->m_region, dc->Current(OBJ_BRUSH));
}

BOOL InvertRgn(HDC hdc, HRGN rgn)
{
    DeviceContext* dc = Dc(hdc);
    GdiRegion* r = Rgn(rgn);
    if (!dc || !r)
        return FALSE;
    Rec(dc, "InvertRgn", {});
    return dc->InvertRegion(r->m_region);
}

BOOL FrameRgn(HDC hdc, HRGN rgn, HBRUSH brush, int width, int height)
{
    DeviceContext* dc = Dc(hdc);
    GdiRegion* r = Rgn(rgn);
    HBRUSH b = ResolveBrush(brush);
    if (!dc || !r || !b)
        return FALSE;
    Rec(dc, "FrameRgn", {width, height});
    return dc->FrameRegion(r->m_region, b, width, height);
}

int SelectClipRgn(HDC hdc, HRGN rgn) { return ExtSelectClipRgn(hdc, rgn, RGN_COPY); }

int ExtSelectClipRgn(HDC hdc, HRGN rgn, int mode)
{
    DeviceContext* dc = Dc(hdc);
    if (!dc)
        return ERROR;
    GdiRegion* r = rgn ? Rgn(rgn) : nullptr;
    // A null handle is a valid request and is passed on as a null region. A handle that is not
    // null but no region must fail here, or it would be taken for that request.
    if (rgn && !r)
        return ERROR;
    // SelectClipRgn comes through here with RGN_COPY, so both calls are recorded under one name
    // and told apart by the mode.
    Rec(dc, "SelectClipRgn", {mode});
    return dc->SelectClip(r ? &r->m_region : nullptr, mode);
}

int GetClipBox(HDC hdc, RECT* rect)
{
    DeviceContext* dc = Dc(hdc);
    if (!dc || !rect)
        return ERROR;
    return dc->ClipBox(rect);
}

int GetClipRgn(HDC hdc, HRGN rgn)
{
    DeviceContext* dc = Dc(hdc);
    GdiRegion* r = Rgn(rgn);
    if (!dc || !r)
        return -1;
    // Three results: -1 for a bad handle, 0 when no clip is set, in which case `rgn` is left
    // unchanged, and 1 when the clip has been copied into it.
    if (!dc->HasClip())
        return 0;
    r->m_region = dc->ClipRegion();
    return 1;
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    return BoxCall(hdc, "IntersectClipRect", &DeviceContext::IntersectClip, left, top, right, bottom, ERROR);
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    return BoxCall(hdc, "ExcludeClipRect", &DeviceContext::ExcludeClip, left, top, right, bottom, ERROR);
}

int OffsetClipRgn(HDC hdc, int dx, int dy)
{
    DeviceContext* dc = Dc(hdc);
    if (!dc)
        return ERROR;
    Rec(dc, "OffsetClipRgn", {dx, dy});
    return dc->OffsetClip(dx, dy);
}

BOOL PtVisible(HDC hdc, int x, int y)
{
    DeviceContext* dc = Dc(hdc);
    return dc && dc->PtVisible(x, y);
}

BOOL RectVisible(HDC hdc, const RECT* rect)
{
    DeviceContext* dc = Dc(hdc);
    return dc && rect && dc->RectVisible(*rect);
}

// ---------------------------------------------------------------------------
// Paths

BOOL BeginPath(HDC hdc) { return RecordedCall(hdc, "BeginPath", &DeviceContext::BeginPath); }

BOOL EndPath(HDC hdc) { return RecordedCall(hdc, "EndPath", &DeviceContext::EndPath); }

// Like CloseFigure below, this goes straight to the DC without making a record here.
BOOL AbortPath(HDC hdc)
{
    DeviceContext* dc = Dc(hdc);
    return dc && dc->AbortPath();
}

BOOL CloseFigure(HDC hdc)
{
    DeviceContext* dc = Dc(hdc);
    return dc && dc->CloseFigure();
}

BOOL FillPath(HDC hdc) { return RecordedCall(hdc, "FillPath", &DeviceContext::FillPath); }

BOOL StrokePath(HDC hdc) { return RecordedCall(hdc, "StrokePath", &DeviceContext::StrokePath); }

BOOL StrokeAndFillPath(HDC hdc) { return RecordedCall(hdc, "StrokeAndFillPath", &DeviceContext::StrokeAndFillPath); }

BOOL SelectClipPath(HDC hdc, int mode)
{
    DeviceContext* dc = Dc(hdc);
    if (!dc)
        return FALSE;
    Rec(dc, "SelectClipPath", {mode});
    return dc->SelectClipPath(mode);
}

HRGN PathToRegion(HDC hdc)
{
    DeviceContext* dc = Dc(hdc);
    if (!dc)
        return nullptr;
    Rec(dc, "PathToRegion", {});
    QRegion r;
    // The region object is created only after the conversion succeeds, so a failure leaves nothing
    // to free. On success the caller owns the handle.
    if (!dc->PathToRegion(&r))
        return nullptr;
    return RegionHandle(r);
}
