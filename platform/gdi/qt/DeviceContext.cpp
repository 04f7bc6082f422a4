/*
 * Implements a GDI device context on Qt: logical coordinates become device pixels, and shapes are
 * then written straight into a 32-bit QImage or sent through a QPainter. Drawing code asks
 * Raster() first, which refreshes the pixel pointer, size and clip rectangles that FillSpan and
 * PlotLine rely on; when it returns false, most shapes fall back to Painter(). The selected
 * objects and modes sit in one State, which Save copies and Restore puts back, with references
 * counted for every held copy. Changing the pen or the clip marks cached values as stale, and they
 * are rebuilt at the next use.
 */
#include "platform/gdi/qt/DeviceContext.h"

#include "platform/gdi/qt/GdiBitmap.h"
#include "platform/gdi/qt/GdiBrush.h"
#include "platform/gdi/qt/GdiFont.h"
#include "platform/gdi/winapi/GdiPen.h"
#include "platform/gdi/qt/GdiRecorder.h"
#include "platform/gdi/qt/GdiRegion.h"
#include "platform/gdi/qt/dcconversions.h"
#include "platform/gdi/winapi/lineraster.h"
#include "platform/gdi/qt/rasterregions.h"
#include "platform/gdi/winapi/rasterops.h"
#include "platform/gdi/winapi/stockobjects.h"

#include <QGuiApplication>
#include <QPainterPathStroker>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace {

constexpr double kPi = 3.14159265358979323846;

// A C++ remainder takes the sign of the dividend, so a negative one is moved up by m:
// PositiveMod(-3, 8) computes -3 and returns 5. For a positive m the result lies in 0..m-1, which
// lets a pattern be indexed left of or above its origin.
int PositiveMod(int v, int m)
{
    const int r = v % m;
    return r < 0 ? r + m : r;
}

// One flag for each pixel of a repeating pattern, of which the first `period` entries count. The
// runs handed to MakeDashes may add up to 24 at most; 18 + 6 and 9 + 6 + 3 + 6 fill the table
// exactly.
struct DashTable {
    bool on[24] = {};
    int period = 0;
};

// Expands run lengths into flags, starting with "on" and flipping after each run: {3, 3} sets
// entries 0-2, clears 3-5 and ends with a period of 6.
DashTable MakeDashes(std::initializer_list<int> runs)
{
    DashTable t;
    bool on = true;
    for (int n : runs) {
        for (int i = 0; i < n; ++i)
            t.on[t.period++] = on;
        on = !on;
    }
    return t;
}

// Cosmetic dash patterns in pixels: dash 18 on 6 off, dot 3 on 3 off,
// dash-dot 9 6 3 6, dash-dot-dot 9 3 3 3 3 3.
const DashTable& Dashes(int style)
{
    // Built once at first use. ResolvePen stores a pointer into these tables, so they have to
    // outlive the pens that use them.
    static const DashTable dash = MakeDashes({18, 6});
    static const DashTable dot = MakeDashes({3, 3});
    static const DashTable dashDot = MakeDashes({9, 6, 3, 6});
    static const DashTable dashDotDot = MakeDashes({9, 3, 3, 3, 3, 3});
    switch (style) {
    case PS_DOT: return dot;
    case PS_DASHDOT: return dashDot;
    case PS_DASHDOTDOT: return dashDotDot;
    default: return dash;
    }
}

std::unordered_set<HDC__*>& Registry()
{
    // A local static exists as soon as the first context registers, even if that happens while
    // other globals are still being set up. The set does not own the contexts.
    static std::unordered_set<HDC__*> live;
    return live;
}

// The last handle From() found, which spares repeated calls the hash lookup. The destructor clears
// it, or a dead context could be handed out.
DeviceContext* g_lastLookup = nullptr;

// Qt lets one painter at a time work on an image; the DC that wants to paint
// ends the painter another DC keeps open on the same image.
std::unordered_map<const QImage*, DeviceContext*>& PainterOwners()
{
    // An entry lasts as long as the context's own painter is open: Painter() adds it and
    // EndOwnPainter() removes it.
    static std::unordered_map<const QImage*, DeviceContext*> owners;
    return owners;
}

DeviceCaps ScreenCaps()
{
    DeviceCaps caps;
    // A program may run with a plain QCoreApplication or none at all, and then there is no screen
    // to ask. In that case, or with an empty screen size, the defaults of DeviceCaps stay.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (QScreen* s = QGuiApplication::primaryScreen()) {
            const QSize size = s->size();
            if (size.width() > 0 && size.height() > 0) {
                caps.width = size.width();
                caps.height = size.height();
            }
        }
    }
    return caps;
}

}  // namespace

// ---------------------------------------------------------------------------
// Life

DeviceContext::DeviceContext(Kind kind) : m_kind(kind)
{
    Registry().insert(this);
    m_caps = ScreenCaps();
    // Stock objects fill the slots from the start, because Select releases the old pen, brush and
    // font without testing for null.
    m_st.pen = static_cast<GdiPen*>(StockGdiObject(BLACK_PEN));
    m_st.brush = static_cast<GdiBrush*>(StockGdiObject(WHITE_BRUSH));
    m_st.font = static_cast<GdiFont*>(StockGdiObject(SYSTEM_FONT));
    if (kind == Kind::Memory)
        m_st.bitmap = StockBitmap();
    // Takes the references that the destructor gives back with ReleaseState(m_st).
    HoldState(m_st);
    // Computes the scale factors from the initial extents, so that coordinates can be mapped
    // before any map mode is set.
    MappingChanged();
}

DeviceContext::~DeviceContext()
{
    // The painter has to end while its image still exists; the bitmap that owns the image may go
    // with the references released below.
    EndOwnPainter();
    if (m_st.bitmap && m_st.bitmap->m_selectedIn == this)
        m_st.bitmap->m_selectedIn = nullptr;
    // A bitmap can be marked as selected here through a saved state alone. Its mark has to go too,
    // or Select in another context would keep refusing it.
    for (const State& s : m_saved) {
        if (s.bitmap && s.bitmap->m_selectedIn == this)
            s.bitmap->m_selectedIn = nullptr;
    }
    // Wrappers must not keep a handle that no longer exists.
    if (m_wrappers.release)
        m_wrappers.release(this, m_wrappers);
    // Moving the saved states out first leaves the member empty while the releases run.
    std::vector<State> saved;
    saved.swap(m_saved);
    for (const State& s : saved)
        ReleaseState(s);
    ReleaseState(m_st);
    Registry().erase(this);
    if (g_lastLookup == this)
        g_lastLookup = nullptr;
}

// Turns a handle into its context without dereferencing it: the handle is compared with the last
// hit and then looked up in the registry. Null and handles that are not registered give null.
DeviceContext* DeviceContext::From(HDC hdc)
{
    if (!hdc)
        return nullptr;
    if (hdc == g_lastLookup)
        return g_lastLookup;
    if (Registry().find(hdc) == Registry().end())
        return nullptr;
    g_lastLookup = static_cast<DeviceContext*>(hdc);
    return g_lastLookup;
}

std::size_t DeviceContext::Count() { return Registry().size(); }

// The result points into the context and is valid only as long as that context lives. An unknown
// handle gives null.
DCWrappers* LookupDCWrappers(HDC hdc)
{
    DeviceContext* dc = DeviceContext::From(hdc);
    return dc ? &dc->m_wrappers : nullptr;
}

void DeviceContext::SetCaps(const DeviceCaps& caps)
{
    m_caps = caps;
    // A context without an image takes its bounds from the caps, unless it is a memory context, so
    // the clip rectangles may change with them.
    m_clipDirty = true;
}

void DeviceContext::SetRecorder(std::unique_ptr<GdiRecorder> recorder) { m_recorder = std::move(recorder); }

// Adds one reference for every object in the state, to be matched by one ReleaseState. The bitmap
// slot can be empty, as in a context that is not a memory context, hence the null test.
void DeviceContext::HoldState(const State& s)
{
    for (HGDIOBJ__* o : {static_cast<HGDIOBJ__*>(s.pen), static_cast<HGDIOBJ__*>(s.brush),
                         static_cast<HGDIOBJ__*>(s.font), static_cast<HGDIOBJ__*>(s.bitmap)})
        if (o)
            o->AddRef();
}

void DeviceContext::ReleaseState(const State& s)
{
    for (HGDIOBJ__* o : {static_cast<HGDIOBJ__*>(s.pen), static_cast<HGDIOBJ__*>(s.brush),
                         static_cast<HGDIOBJ__*>(s.font), static_cast<HGDIOBJ__*>(s.bitmap)})
        if (o)
            o->Release();
}

// ---------------------------------------------------------------------------
// Targets

void DeviceContext::BindSurface(QImage* image)
{
    // The painter may be working on the old image, and the conversion below replaces the pixels of
    // the new one.
    EndOwnPainter();
    m_image = image;
    // Raster() addresses pixels as 32-bit words, so other formats are converted in place, which
    // changes the caller's image. A null image is stored as it is, and Raster() then returns
    // false.
    if (m_image && !m_image->isNull() && !Is32Bit(*m_image))
        *m_image = m_image->convertToFormat(QImage::Format_RGB32);
    // A null pointer differs from the image's real pixel address, so the next Raster() call
    // reloads pointer, stride and size.
    m_bits = nullptr;
    m_clipDirty = true;
}

// While a painter is attached, Raster() returns false and drawing goes through that painter. The
// context does not end it. The serial is reset because it recorded which clip the previous painter
// had received.
void DeviceContext::AttachPainter(QPainter* painter)
{
    m_externalPainter = painter;
    m_painterClipSerial = 0;
}

void DeviceContext::EndOwnPainter()
{
    if (!m_ownPainter.isActive())
        return;
    // Read before end(), after which the painter no longer knows its device. The pointer serves as
    // the key of the owner entry.
    const QPaintDevice* device = m_ownPainter.device();
    m_ownPainter.end();
    auto& owners = PainterOwners();
    auto it = owners.find(static_cast<const QImage*>(device));
    // The entry is removed only if it still names this context.
    if (it != owners.end() && it->second == this)
        owners.erase(it);
}

void DeviceContext::BindBitmap(GdiBitmap* bmp)
{
    // The open painter works on the old bitmap's image and must finish before that image can go.
    EndOwnPainter();
    GdiBitmap* old = m_st.bitmap;
    // The new reference is taken before the old one is given back at the end, so the bitmap
    // survives even if both are the same object.
    bmp->AddRef();
    m_st.bitmap = bmp;
    if (old && old->m_selectedIn == this) {
        bool stillHeld = false;
        // A saved state may still hold the old bitmap. It then stays marked as selected here,
        // because Restore can bring it back.
        for (const State& s : m_saved)
            stillHeld = stillHeld || s.bitmap == old;
        if (!stillHeld)
            old->m_selectedIn = nullptr;
    }
    // A stock bitmap may sit in several contexts at once, so it carries no mark, and it offers no
    // image to draw on.
    if (!bmp->IsStock())
        bmp->m_selectedIn = this;
    m_image = bmp->IsStock() ? nullptr : &bmp->m_image;
    m_bits = nullptr;
    m_clipDirty = true;
    if (old)
        old->Release();
}

// The drawable area in device pixels. A memory context without an image, such as one that still
// holds the stock bitmap, counts as a single pixel.
QRect DeviceContext::Bounds() const
{
    if (m_image)
        return QRect(0, 0, m_image->width(), m_image->height());
    if (m_kind == Kind::Memory)
        return QRect(0, 0, 1, 1);
    return QRect(0, 0, m_caps.width, m_caps.height);
}

bool DeviceContext::CanDraw() const { return (m_image && !m_image->isNull()) || m_externalPainter; }

bool DeviceContext::Raster()
{
    // Raster drawing needs an image with pixels and no attached painter. A true result is the
    // precondition for using m_bits, m_clipRects and m_clipBounds.
    if (!m_image || m_image->isNull() || m_externalPainter)
        return false;
    // bits() also detaches an image that has been copied meanwhile, so that
    // drawing never changes a copy; a painter on the old pixels must go.
    auto* bits = reinterpret_cast<std::uint32_t*>(m_image->bits());
    // A different address or size shows that the cached values describe an older buffer.
    if (bits != m_bits || m_image->width() != m_width || m_image->height() != m_height) {
        EndOwnPainter();
        m_bits = bits;
        // The stride counts pixels, not bytes: 400 bytes per line give 100. FillSpan multiplies it
        // by the row number.
        m_stride = static_cast<int>(m_image->bytesPerLine() / 4);
        m_width = m_image->width();
        m_height = m_image->height();
        m_clipDirty = true;
    }
    if (m_clipDirty) {
        UpdateClipRects();
        // Surfaces gather the area that drawing may have touched. It grows by the whole clip in
        // force, not by the shape being drawn.
        if (m_kind == Kind::Surface)
            for (const QRect& r : m_clipRects)
                m_reached += r;
    }
    return true;
}

// Returns a painter with the current clip applied, or null when there is nothing to paint on or
// the painter cannot start. The context's own painter stays open between calls and is ended by
// EndOwnPainter().
QPainter* DeviceContext::Painter()
{
    if (m_externalPainter) {
        PreparePainterClip(m_externalPainter);
        return m_externalPainter;
    }
    if (!Raster())
        return nullptr;
    if (!m_ownPainter.isActive()) {
        auto& owners = PainterOwners();
        auto it = owners.find(m_image);
        if (it != owners.end() && it->second != this)
            it->second->EndOwnPainter();   // which also forgets it
        // Entered before begin() and taken out again if that fails, so no entry is left behind for
        // a painter that is not running.
        owners[m_image] = this;
        if (!m_ownPainter.begin(m_image)) {
            PainterOwners().erase(m_image);
            return nullptr;
        }
        // With smoothing off the painter leaves hard pixel edges, like the code that writes pixels
        // directly.
        m_ownPainter.setRenderHint(QPainter::Antialiasing, false);
        m_ownPainter.setRenderHint(QPainter::TextAntialiasing, false);
        m_ownPainter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        // A painter that has just begun has not yet received the context's clip.
        m_painterClipSerial = 0;
    }
    PreparePainterClip(&m_ownPainter);
    return &m_ownPainter;
}

// Passes the clip on only when the serial shows that it changed since the painter last got it.
// Without a clip region, clipping is switched off, as an older region may still be set.
void DeviceContext::PreparePainterClip(QPainter* p)
{
    if (m_painterClipSerial == m_clipSerial)
        return;
    if (m_st.hasClip)
        p->setClipRegion(m_st.clip);
    else
        p->setClipping(false);
    m_painterClipSerial = m_clipSerial;
}

void DeviceContext::UpdateClipRects()
{
    // Stores the visible area as separate rectangles plus their bounding box. The region is cut to
    // the bounds because the pixel writers do no further check against the image size.
    m_clipRects.clear();
    const QRect bounds = Bounds();
    if (!m_st.hasClip) {
        if (!bounds.isEmpty())
            m_clipRects.push_back(bounds);
    } else {
        const QRegion visible = m_st.clip.intersected(bounds);
        for (const QRect& r : visible)
            m_clipRects.push_back(r);
    }
    // With no visible rectangle this stays a null QRect, whose bottom lies above its top, so loops
    // from top to bottom do not run.
    m_clipBounds = QRect();
    for (const QRect& r : m_clipRects)
        m_clipBounds |= r;
    m_clipDirty = false;
}

void DeviceContext::ClipChanged()
{
    // Two caches depend on the clip: the flag makes Raster() rebuild the rectangles, and the
    // serial makes the painter take the new region.
    m_clipDirty = true;
    ++m_clipSerial;
}

// ---------------------------------------------------------------------------
// Objects

HGDIOBJ DeviceContext::Select(HGDIOBJ obj)
{
    // The result is the object that was replaced, or null if the new one is refused. Regions are
    // the exception, see below.
    switch (obj->Kind()) {
    case OBJ_PEN: {
        GdiPen* old = m_st.pen;
        // The new reference comes before the release, since both may be the same object when a pen
        // is selected twice. The brush and font cases keep the same order.
        obj->AddRef();
        m_st.pen = static_cast<GdiPen*>(obj);
        m_penDirty = true;
        old->Release();
        return old;
    }
    case OBJ_BRUSH: {
        GdiBrush* old = m_st.brush;
        obj->AddRef();
        m_st.brush = static_cast<GdiBrush*>(obj);
        old->Release();
        return old;
    }
    case OBJ_FONT: {
        GdiFont* old = m_st.font;
        obj->AddRef();
        m_st.font = static_cast<GdiFont*>(obj);
        m_font = nullptr;
        old->Release();
        return old;
    }
    case OBJ_BITMAP: {
        auto* bmp = static_cast<GdiBitmap*>(obj);
        // Bitmaps go into memory contexts only, and into one context at a time. Selecting the
        // bitmap already in place changes nothing and returns it.
        if (m_kind != Kind::Memory)
            return nullptr;
        if (bmp->m_selectedIn && bmp->m_selectedIn != this)
            return nullptr;
        GdiBitmap* old = m_st.bitmap;
        if (old == bmp)
            return old;
        BindBitmap(bmp);
        return old;
    }
    case OBJ_REGION: {
        // A region becomes the clip and no earlier region is returned: the value is SelectClip's
        // result code dressed up as a handle.
        const int result = SelectClip(&static_cast<GdiRegion*>(obj)->m_region, RGN_COPY);
        return reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(result));
    }
    default:
        return nullptr;
    }
}

HGDIOBJ DeviceContext::Current(UINT type) const
{
    switch (type) {
    case OBJ_PEN: return m_st.pen;
    case OBJ_BRUSH: return m_st.brush;
    case OBJ_FONT: return m_st.font;
    case OBJ_BITMAP: return m_st.bitmap;
    default: return nullptr;
    }
}

// ---------------------------------------------------------------------------
// State

int DeviceContext::Save()
{
    // The copy pushed below needs references of its own. The returned level is the new stack
    // depth, so the first Save gives 1, a number that Restore accepts.
    HoldState(m_st);
    m_saved.push_back(m_st);
    return static_cast<int>(m_saved.size());
}

bool DeviceContext::Restore(int saved)
{
    const int depth = static_cast<int>(m_saved.size());
    // A positive level is absolute and a negative one counts back from the latest: with three
    // saved states, -1 gives 3 - 1 + 1 = 3 and -3 gives 1. Zero and levels outside 1..depth return
    // false and change nothing.
    const int level = saved < 0 ? depth + saved + 1 : saved;
    if (level < 1 || level > depth)
        return false;
    // Drop the states saved after the one restored.
    while (static_cast<int>(m_saved.size()) > level) {
        State s = m_saved.back();
        m_saved.pop_back();
        ReleaseState(s);
    }
    // The popped state's references pass over to the current state, so nothing is added for pen,
    // brush and font.
    State s = m_saved.back();
    m_saved.pop_back();
    GdiBitmap* oldBitmap = m_st.bitmap;
    if (s.bitmap != oldBitmap && s.bitmap) {
        // Restoring puts the saved bitmap back in; BindBitmap takes its own
        // reference, so the saved state's reference goes.
        BindBitmap(s.bitmap);
        s.bitmap->Release();
        s.bitmap = m_st.bitmap;
    } else if (s.bitmap) {
        // The current and the saved state held the same bitmap, each with a reference, and one of
        // the two is now surplus.
        s.bitmap->Release();
    }
    // The bitmap's references are already settled. Clearing it in this copy keeps ReleaseState
    // from giving one back a second time.
    State current = m_st;
    current.bitmap = nullptr;
    m_st = s;
    ReleaseState(current);
    // The cached pen, font, scales and clip belong to the state just dropped and are renewed or
    // marked stale here.
    m_penDirty = true;
    m_font = nullptr;
    MappingChanged();
    ClipChanged();
    return true;
}

// Returns the previous operation. Like the other setters that check their argument, it answers 0
// to a value outside the range and leaves the state alone; 0 is not a valid setting in those
// setters, so the answer is unambiguous.
int DeviceContext::SetRop2(int rop)
{
    if (rop < R2_BLACK || rop > R2_WHITE)
        return 0;
    return std::exchange(m_st.rop2, rop);
}

int DeviceContext::SetBkMode(int mode)
{
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    return std::exchange(m_st.bkMode, mode);
}

COLORREF DeviceContext::SetBkColor(COLORREF c)
{
    return std::exchange(m_st.bkColor, PlainColor(c));
}

COLORREF DeviceContext::SetTextColor(COLORREF c)
{
    return std::exchange(m_st.textColor, PlainColor(c));
}

UINT DeviceContext::SetTextAlign(UINT align)
{
    return std::exchange(m_st.textAlign, align);
}

int DeviceContext::SetPolyFillMode(int mode)
{
    if (mode != ALTERNATE && mode != WINDING)
        return 0;
    return std::exchange(m_st.polyFillMode, mode);
}

int DeviceContext::SetStretchMode(int mode)
{
    if (mode < BLACKONWHITE || mode > HALFTONE)
        return 0;
    return std::exchange(m_st.stretchMode, mode);
}

POINT DeviceContext::SetBrushOrg(int x, int y) { return std::exchange(m_st.brushOrg, POINT{x, y}); }

int DeviceContext::SetArcDirection(int dir)
{
    if (dir != AD_COUNTERCLOCKWISE && dir != AD_CLOCKWISE)
        return 0;
    return std::exchange(m_st.arcDirection, dir);
}

int DeviceContext::SetCharExtra(int extra)
{
    return std::exchange(m_st.charExtra, extra);
}

int DeviceContext::DeviceCap(int index) const
{
    const DeviceCaps& c = m_caps;
    // A size in millimetres that the caps leave at 0 is derived from pixels and resolution: 1920
    // pixels at 96 dpi make 1920 * 25.4 / 96 = 508 mm. The lower limit of 1 prevents a division by
    // zero.
    const int sizeX = c.sizeMmX ? c.sizeMmX : static_cast<int>(std::lround(c.width * 25.4 / std::max(1, c.dpiX)));
    const int sizeY = c.sizeMmY ? c.sizeMmY : static_cast<int>(std::lround(c.height * 25.4 / std::max(1, c.dpiY)));
    switch (index) {
    case DRIVERVERSION: return 0x400;
    case TECHNOLOGY: return c.technology;
    case HORZSIZE: return sizeX;
    case VERTSIZE: return sizeY;
    case HORZRES: return c.width;
    case VERTRES: return c.height;
    case BITSPIXEL: return c.bitsPixel;
    case PLANES: return 1;
    case NUMBRUSHES:
    case NUMPENS:
    case NUMCOLORS: return -1;
    case NUMFONTS: return 0;
    case ASPECTX:
    case ASPECTY: return 36;
    // The diagonal of the 36 by 36 aspect: the square root of 2592 is about 50.9.
    case ASPECTXY: return 51;
    case LOGPIXELSX: return c.dpiX;
    case LOGPIXELSY: return c.dpiY;
    case SIZEPALETTE: return 0;
    case RASTERCAPS: return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    case PHYSICALWIDTH: return c.physicalWidth;
    case PHYSICALHEIGHT: return c.physicalHeight;
    case PHYSICALOFFSETX: return c.physicalOffsetX;
    case PHYSICALOFFSETY: return c.physicalOffsetY;
    default: return 0;
    }
}

// ---------------------------------------------------------------------------
// Mapping

void DeviceContext::ApplyMapModeExtents(int mode)
{
    const int w = m_caps.width;
    const int h = m_caps.height;
    const double mmX = DeviceCap(HORZSIZE);
    const double mmY = DeviceCap(VERTSIZE);
    // The window extent takes the device's size in logical units and the viewport extent its size
    // in pixels. With 508 mm and 1920 pixels, MM_LOMETRIC gives 5080 units, about 0.38 pixels
    // each. The negative height makes y grow upwards.
    auto set = [&](double unitsPerMm) {
        m_st.windowExt = {static_cast<LONG>(std::lround(mmX * unitsPerMm)),
                          static_cast<LONG>(std::lround(mmY * unitsPerMm))};
        m_st.viewportExt = {w, -h};
    };
    switch (mode) {
    case MM_TEXT:
        m_st.windowExt = {1, 1};
        m_st.viewportExt = {1, 1};
        break;
    case MM_LOMETRIC: set(10.0); break;
    case MM_HIMETRIC: set(100.0); break;
    case MM_LOENGLISH: set(100.0 / 25.4); break;
    case MM_HIENGLISH: set(1000.0 / 25.4); break;
    case MM_TWIPS: set(1440.0 / 25.4); break;
    case MM_ISOTROPIC:
        // Starts from the metric extents, as GDI does.
        set(10.0);
        break;
    default:
        break;
    }
    // A very small device can round to zero units, and MappingChanged divides by the window
    // extent.
    if (m_st.windowExt.cx == 0)
        m_st.windowExt.cx = 1;
    if (m_st.windowExt.cy == 0)
        m_st.windowExt.cy = 1;
}

int DeviceContext::SetMapMode(int mode)
{
    if (mode < MM_TEXT || mode > MM_ANISOTROPIC)
        return 0;
    const int old = m_st.mapMode;
    m_st.mapMode = mode;
    // MM_ANISOTROPIC keeps the extents of the previous mode as its starting point until
    // SetWindowExt or SetViewportExt changes them.
    if (mode != MM_ANISOTROPIC)
        ApplyMapModeExtents(mode);
    MappingChanged();
    return old;
}

void DeviceContext::FixIsotropic()
{
    if (m_st.mapMode != MM_ISOTROPIC)
        return;
    // The scales vx / wx and vy / wy are compared by cross-multiplying in 64 bits, which needs no
    // rounding. The axis with the larger scale gets a smaller viewport extent and keeps its sign.
    // For a window of 100 by 100 and a viewport of 200 by 100, 20000 > 10000, so the viewport's
    // width becomes 100 * 100 / 100 = 100.
    const std::int64_t wx = std::abs(std::int64_t(m_st.windowExt.cx));
    const std::int64_t wy = std::abs(std::int64_t(m_st.windowExt.cy));
    const std::int64_t vx = std::abs(std::int64_t(m_st.viewportExt.cx));
    const std::int64_t vy = std::abs(std::int64_t(m_st.viewportExt.cy));
    if (wx == 0 || wy == 0)
        return;
    // Both axes take the smaller of the two scales.
    if (vx * wy > vy * wx) {
        // The minimum of 1 keeps the extent from rounding to zero, which would collapse the axis.
        const int nx = std::max(1, MulDiv(static_cast<int>(vy), static_cast<int>(wx), static_cast<int>(wy)));
        m_st.viewportExt.cx = m_st.viewportExt.cx < 0 ? -nx : nx;
    } else if (vx * wy < vy * wx) {
        const int ny = std::max(1, MulDiv(static_cast<int>(vx), static_cast<int>(wy), static_cast<int>(wx)));
        m_st.viewportExt.cy = m_st.viewportExt.cy < 0 ? -ny : ny;
    }
}

void DeviceContext::MappingChanged()
{
    const SIZE& we = m_st.windowExt;
    const SIZE& ve = m_st.viewportExt;
    // Equal extents, say 100 and 100 on both axes, mean a scale of 1, and the mapping is then a
    // plain shift in integers. Pen width and font depend on the scale, so both caches are dropped.
    // The origins play no part here, which is why their setters need not call this.
    m_unitScale = we.cx == ve.cx && we.cy == ve.cy;
    m_scaleX = double(ve.cx) / double(we.cx);
    m_scaleY = double(ve.cy) / double(we.cy);
    m_penDirty = true;
    m_font = nullptr;
}

POINT DeviceContext::SetWindowOrg(int x, int y) { return std::exchange(m_st.windowOrg, POINT{x, y}); }

// The window and the viewport extents change alike: only in the scalable
// map modes, never to zero, and the isotropic mode then evens the scales.
bool DeviceContext::SetExtent(SIZE& extent, int x, int y, SIZE* previous)
{
    // The old extent is reported even when the call goes on to fail or to change nothing.
    if (previous)
        *previous = extent;
    // In the fixed map modes the request is ignored but still counts as a success.
    if (m_st.mapMode != MM_ISOTROPIC && m_st.mapMode != MM_ANISOTROPIC)
        return true;
    if (x == 0 || y == 0)
        return false;
    extent = {x, y};
    FixIsotropic();
    MappingChanged();
    return true;
}

bool DeviceContext::SetWindowExt(int x, int y, SIZE* previous) { return SetExtent(m_st.windowExt, x, y, previous); }

POINT DeviceContext::SetViewportOrg(int x, int y) { return std::exchange(m_st.viewportOrg, POINT{x, y}); }

bool DeviceContext::SetViewportExt(int x, int y, SIZE* previous) { return SetExtent(m_st.viewportExt, x, y, previous); }

// Subtracts the window origin, scales, then adds the viewport origin. With origins 10 and 5 and a
// scale of 2, x = 20 maps to 5 + (20 - 10) * 2 = 25. The unscaled branch adds in 64 bits, so the
// sum cannot overflow before it is brought back into range.
POINT DeviceContext::ToDevice(int x, int y) const
{
    const POINT& wo = m_st.windowOrg;
    const POINT& vo = m_st.viewportOrg;
    if (m_unitScale)
        return {ClampCoord(std::int64_t(x) - wo.x + vo.x), ClampCoord(std::int64_t(y) - wo.y + vo.y)};
    return {RoundCoord(vo.x + (double(x) - wo.x) * m_scaleX), RoundCoord(vo.y + (double(y) - wo.y) * m_scaleY)};
}

// The reverse of ToDevice: with the same numbers, 25 goes back to 10 + (25 - 5) / 2 = 20. Because
// both directions round, a round trip through a scaled mapping need not return the exact start.
POINT DeviceContext::ToLogical(int x, int y) const
{
    const POINT& wo = m_st.windowOrg;
    const POINT& vo = m_st.viewportOrg;
    if (m_unitScale)
        return {ClampCoord(std::int64_t(x) - vo.x + wo.x), ClampCoord(std::int64_t(y) - vo.y + wo.y)};
    return {RoundCoord(wo.x + (double(x) - vo.x) / m_scaleX), RoundCoord(wo.y + (double(y) - vo.y) / m_scaleY)};
}

// Distances leave the origins out and come back without a sign, even where a negative scale flips
// the axis.
int DeviceContext::DeviceDistanceX(int d) const { return std::abs(RoundCoord(d * m_scaleX)); }
int DeviceContext::DeviceDistanceY(int d) const { return std::abs(RoundCoord(d * m_scaleY)); }
int DeviceContext::LogicalDistanceX(int d) const { return std::abs(RoundCoord(d / m_scaleX)); }
int DeviceContext::LogicalDistanceY(int d) const { return std::abs(RoundCoord(d / m_scaleY)); }

// ---------------------------------------------------------------------------
// Pens and brushes on the device

void DeviceContext::ResolvePen()
{
    const GdiPen* p = m_st.pen;
    DevicePen d;
    const int style = p->Style();
    d.style = style;
    d.null = style == PS_NULL;
    d.color = PlainColor(p->Color());
    d.pixel = ToPixel(d.color);
    // Width 0 or less stands for one pixel at any scale. Other widths follow the horizontal scale,
    // so 4 units at a scale of 2 make 8 pixels, and they do not shrink below one.
    d.width = p->Width() <= 0 ? 1 : std::max(1, DeviceDistanceX(p->Width()));
    d.cosmetic = d.width <= 1;
    d.insideFrame = style == PS_INSIDEFRAME;
    // Only one-pixel pens draw dashes; wider ones draw solid, as GDI does.
    if (d.cosmetic && style >= PS_DASH && style <= PS_DASHDOTDOT) {
        const DashTable& t = Dashes(style);
        d.dashes = t.on;
        d.period = t.period;
    }
    m_pen = d;
    m_penDirty = false;
}

// Resolves the pen if it is stale. PenPaint() and PlotLine() read m_pen without that check, so
// this has to be called before them.
const DeviceContext::DevicePen& DeviceContext::Pen()
{
    if (m_penDirty)
        ResolvePen();
    return m_pen;
}

DeviceContext::Paint DeviceContext::PenPaint() const
{
    Paint p;
    p.type = Paint::Solid;
    p.fore = m_pen.pixel;
    p.rop = m_st.rop2;
    return p;
}

DeviceContext::Paint DeviceContext::BrushPaint(const GdiBrush* brush, int rop, bool blit) const
{
    // Turns a brush into what FillSpan needs. A null brush, an unlisted style or an empty pattern
    // leaves the paint's type at its default. Text and background colours are taken from the state
    // at this moment, so the paint should be built for each drawing call.
    Paint p;
    p.rop = rop;
    p.orgX = m_st.brushOrg.x;
    p.orgY = m_st.brushOrg.y;
    if (!brush)
        return p;
    switch (brush->m_style) {
    case BS_SOLID:
        p.type = Paint::Solid;
        p.fore = ToPixel(PlainColor(brush->m_color));
        break;
    case BS_HATCHED:
        p.type = Paint::Hatch;
        p.fore = ToPixel(PlainColor(brush->m_color));
        p.back = ToPixel(m_st.bkColor);
        // In a blit the gaps of a hatch are filled with the background colour even when the
        // background mode is TRANSPARENT.
        p.transparentBack = !blit && m_st.bkMode == TRANSPARENT;
        p.hatch = brush->m_hatch;
        break;
    case BS_PATTERN:
    case BS_DIBPATTERN:
    case BS_DIBPATTERNPT:
        if (brush->m_pattern.isNull())
            break;
        p.type = Paint::Pattern;
        // The paint points at the brush's own image and must not outlive the brush.
        p.pattern = &brush->m_pattern;
        p.monoPattern = brush->m_monoPattern;
        p.fore = ToPixel(m_st.textColor);
        p.back = ToPixel(m_st.bkColor);
        break;
    default:
        break;
    }
    return p;
}

// Gives the colour for one device pixel, counted from the brush origin. *draw is set to false for
// pixels to skip but is not set to true here, so the caller has to do that before each call.
std::uint32_t DeviceContext::PatternPixel(const Paint& p, int x, int y, bool* draw) const
{
    switch (p.type) {
    case Paint::Solid:
        return p.fore;
    case Paint::Hatch:
        if (GdiBrush::HatchBit(p.hatch, x - p.orgX, y - p.orgY))
            return p.fore;
        if (p.transparentBack)
            *draw = false;
        return p.back;
    case Paint::Pattern: {
        const QImage& img = *p.pattern;
        // The tile repeats in all directions from the origin: with an 8-pixel-wide tile and origin
        // 0, x = -3 takes column 5.
        const int px = PositiveMod(x - p.orgX, img.width());
        const int py = PositiveMod(y - p.orgY, img.height());
        const std::uint32_t v = reinterpret_cast<const std::uint32_t*>(img.constScanLine(py))[px];
        // A monochrome pattern carries no colours of its own: black pixels take the text colour
        // and the rest take the background colour. The mask leaves out the top byte, which is not
        // part of the colour.
        if (p.monoPattern)
            return (v & 0xFFFFFF) == 0 ? p.fore : p.back;
        return v | kOpaque;
    }
    case Paint::None:
        break;
    }
    *draw = false;
    return 0;
}

// ---------------------------------------------------------------------------
// Raster primitives

void DeviceContext::FillSpan(int y, int x0, int x1, const Paint& paint)
{
    // Fills the pixels from x0 up to but not including x1 on one row; an empty run draws nothing.
    // Raster() must have succeeded before, since m_bits and the clip are used as they stand.
    if (paint.type == Paint::None || x0 >= x1 || paint.rop == R2_NOP)
        return;
    // Tested before the row's address is formed, because y may be negative or far below the image.
    if (y < m_clipBounds.top() || y > m_clipBounds.bottom())
        return;
    std::uint32_t* row = m_bits + std::size_t(y) * std::size_t(m_stride);
    ForEachClipSpan(y, x0, x1, [&](int a, int b) {
        if (paint.type == Paint::Solid) {
            // Plain overwriting with one colour does not need the old pixel, so it skips the read
            // and the operation.
            if (paint.rop == R2_COPYPEN) {
                std::fill(row + a, row + b, paint.fore);
            } else {
                for (int x = a; x < b; ++x)
                    row[x] = ::Rop2(paint.rop, paint.fore, row[x]);
            }
            return;
        }
        for (int x = a; x < b; ++x) {
            bool draw = true;
            const std::uint32_t c = PatternPixel(paint, x, y, &draw);
            if (draw)
                row[x] = ::Rop2(paint.rop, c, row[x]);
        }
    });
}

void DeviceContext::FillDeviceRect(const QRect& r, const Paint& paint)
{
    if (r.isEmpty() || paint.type == Paint::None)
        return;
    // QRect's right() and bottom() are the last pixels inside, hence the <= and the + 1: a
    // rectangle at x = 10 that is 5 wide ends at 14 and is filled as 10 to 15.
    const QRect area = r.intersected(m_clipBounds);
    for (int y = area.top(); y <= area.bottom(); ++y)
        FillSpan(y, area.left(), area.right() + 1, paint);
}

void DeviceContext::FillScan(bool winding, const Paint& paint)
{
    int top, bottom;
    if (paint.type == Paint::None || !m_scan.RowRange(&top, &bottom))
        return;
    // Cutting the rows to the clip first means that a shape far taller than the image costs only
    // its visible rows.
    top = std::max(top, m_clipBounds.top());
    bottom = std::min(bottom, m_clipBounds.bottom() + 1);
    m_scan.Fill(top, bottom, winding, [&](int y, std::int64_t x0, std::int64_t x1) {
        FillSpan(y, ClampCoord(x0), ClampCoord(x1), paint);
    });
}

void DeviceContext::FillRings(const std::vector<POINT>& pts, const std::vector<int>& counts, bool winding,
                              const Paint& paint)
{
    // All rings are loaded before anything is filled, so that the fill rule works across them:
    // with the alternate rule a ring inside another leaves a hole. The points of the rings lie one
    // after the other in pts.
    m_scan.Clear();
    std::size_t offset = 0;
    for (int n : counts) {
        m_scan.AddRing(pts.data() + offset, n);
        offset += std::size_t(n);
    }
    FillScan(winding, paint);
}

// Loads the scan converter with the figures of `path`, flattened.
void DeviceContext::ScanPath(const QPainterPath& path)
{
    m_scan.Clear();
    // The points are read as pairs of doubles, which relies on QPointF holding exactly two qreal
    // values of type double.
    for (const QPolygonF& poly : path.toSubpathPolygons())
        m_scan.AddRingF(reinterpret_cast<const double*>(poly.constData()), static_cast<int>(poly.size()));
}

void DeviceContext::StrokeWide(const QPainterPath& path, int width, const Paint& paint)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    // The outline is filled in one go with the winding rule. Where the stroke crosses itself it
    // stays filled, and the pixels there are touched once, which XOR-like operations need.
    const QPainterPath outline = stroker.createStroke(path);
    ScanPath(outline);
    FillScan(true, paint);
}

// The pixels whose centres lie within `radius` of the segment A-B: the
// stroke of a wide pen with round ends. Each row of this convex shape is one
// run, the union of the two end discs' and the band's runs on that row.
void DeviceContext::FillCapsule(double ax, double ay, double bx, double by, double radius, const Paint& paint)
{
    const double top = std::min(ay, by) - radius, bottom = std::max(ay, by) + radius;
    const double left = std::min(ax, bx) - radius, right = std::max(ax, bx) + radius;
    if (right < m_clipBounds.left() || left > m_clipBounds.right() + 1 || bottom < m_clipBounds.top() ||
        top > m_clipBounds.bottom() + 1)
        return;
    // Covers the rows y with top <= y < bottom. A horizontal line at y = 10 with radius 1.5 runs
    // from 8.5 to 11.5 and gives rows 9, 10 and 11.
    const int y0 = std::max(static_cast<int>(std::ceil(top)), m_clipBounds.top());
    const int y1 = std::min(static_cast<int>(std::ceil(bottom)) - 1, m_clipBounds.bottom());
    const double dx = bx - ax, dy = by - ay;
    const double len = std::sqrt(dx * dx + dy * dy);
    const double r2 = radius * radius;
    for (int y = y0; y <= y1; ++y) {
        double lo = 1e300, hi = -1e300;
        // Widens the row's run by the chord that the row cuts out of one end disc. A row that
        // misses the disc adds nothing.
        auto disc = [&](double cx, double cy) {
            const double v = y - cy;
            if (v * v <= r2) {
                const double h = std::sqrt(r2 - v * v);
                lo = std::min(lo, cx - h);
                hi = std::max(hi, cx + h);
            }
        };
        disc(ax, ay);
        disc(bx, by);
        // A segment of zero length is just a disc, and dividing by its length would fail.
        if (len > 0) {
            // Along the segment: 0 <= ((x - ax) dx + (y - ay) dy) / len <= len;
            // across it: |(-(x - ax) dy + (y - ay) dx) / len| <= radius.
            double bl = -1e300, bh = 1e300;
            // Narrows bl..bh to the x values that satisfy one condition. A zero coefficient means
            // that x has no influence: the row fits as a whole, or it is ruled out by pushing bh
            // below bl.
            auto limit = [&](double coef, double constant, double min, double max) {
                // min <= coef x + constant <= max
                if (coef == 0) {
                    if (constant < min || constant > max)
                        bh = -1e300;
                    return;
                }
                double a = (min - constant) / coef, b = (max - constant) / coef;
                // Dividing by a negative coefficient reverses the two bounds.
                if (a > b)
                    std::swap(a, b);
                bl = std::max(bl, a);
                bh = std::min(bh, b);
            };
            const double ry = y - ay;
            limit(dx / len, (-ax * dx + ry * dy) / len, 0, len);
            limit(-dy / len, (ax * dy + ry * dx) / len, -radius, radius);
            if (bl <= bh) {
                lo = std::min(lo, bl);
                hi = std::max(hi, bh);
            }
        }
        if (lo > hi)
            continue;
        // Rounding both ends up makes the run half open, so that the width comes out right: a
        // vertical line at x = 10 with radius 1 spans 9 to 11 and paints the two pixels 9 and 10.
        const int x0 = RoundCoord(std::ceil(lo)), x1 = RoundCoord(std::ceil(hi));
        FillSpan(y, x0, x1, paint);
    }
}

void DeviceContext::PlotLine(int x0, int y0, int x1, int y1)
{
    // A line from a point to itself has no steps and draws nothing.
    const std::int64_t steps = lineraster::StepsOf(x0, y0, x1, y1);
    if (steps == 0)
        return;
    const DevicePen& pen = m_pen;
    const int rop = m_st.rop2;
    // The dash position moves on even if the line is clipped away or not drawn, so that the next
    // segment continues the pattern where it would have been.
    const std::int64_t base = m_stylePos;
    m_stylePos += steps;
    if (rop == R2_NOP)
        return;
    // Nothing to do when the line's box misses the clip box.
    if (std::max(x0, x1) < m_clipBounds.left() || std::min(x0, x1) > m_clipBounds.right() ||
        std::max(y0, y1) < m_clipBounds.top() || std::min(y0, y1) > m_clipBounds.bottom())
        return;
    std::uint32_t* bits = m_bits;
    const std::size_t stride = std::size_t(m_stride);
    const std::uint32_t fore = pen.pixel;
    // The line is rasterised once for each clip rectangle. The rectangles of a region do not
    // overlap, so a pixel is not hit twice, which would undo an XOR.
    for (const QRect& r : m_clipRects) {
        const int l = r.left(), t = r.top(), rr = r.right() + 1, b = r.bottom() + 1;
        // The three cases are separated here so that the loop over the pixels need not test for
        // dashes or for plain copying.
        if (!pen.dashes && rop == R2_COPYPEN) {
            lineraster::Rasterize(x0, y0, x1, y1, steps, l, t, rr, b,
                                  [&](int x, int y, std::int64_t) { bits[std::size_t(y) * stride + x] = fore; });
        } else if (!pen.dashes) {
            lineraster::Rasterize(x0, y0, x1, y1, steps, l, t, rr, b, [&](int x, int y, std::int64_t) {
                std::uint32_t* p = bits + std::size_t(y) * stride + x;
                *p = ::Rop2(rop, fore, *p);
            });
        } else {
            const bool opaque = m_st.bkMode == OPAQUE;
            const std::uint32_t back = ToPixel(m_st.bkColor);
            const int period = pen.period;
            lineraster::Rasterize(x0, y0, x1, y1, steps, l, t, rr, b, [&](int x, int y, std::int64_t i) {
                // Dashes are counted from the start of the whole figure. After a first segment of
                // 20 steps, the next one begins at position 20 of the 24-pixel dash pattern,
                // inside its gap.
                const bool on = pen.dashes[(base + i) % period];
                // Gaps stay untouched unless the background mode is OPAQUE, in which case they are
                // drawn in the background colour.
                if (!on && !opaque)
                    return;
                std::uint32_t* p = bits + std::size_t(y) * stride + x;
                *p = ::Rop2(rop, on ? fore : back, *p);
            });
        }
    }
}

// Calls fn(y, x0, x1, edge) for the runs of the ellipse in the box
// [l, r) x [t, b) on the rows the clip reaches. With `outline`, each row is
// split into the outline's runs (edge true: pixels with a neighbour outside
// the ellipse) and the interior's run between them.
template <class Fn>
void DeviceContext::EllipseRuns(int l, int t, int r, int b, bool outline, Fn&& fn)
{
    // One row beyond the clip on each side: the outline test looks at the
    // rows above and below.
    const int first = ::EllipseRows(l, t, r, b, m_clipBounds.top() - 1, m_clipBounds.bottom() + 2, m_rowA, m_rowB);
    // m_rowA and m_rowB hold the first and last pixel of each row. They are shared scratch
    // buffers, so fn must not start another EllipseRuns.
    const int n = static_cast<int>(m_rowA.size());
    for (int k = 0; k < n; ++k) {
        const int y = first + k;
        const int a = m_rowA[std::size_t(k)], e = m_rowB[std::size_t(k)];
        // A first pixel beyond the last one marks an empty row.
        if (a > e)
            continue;
        if (!outline) {
            fn(y, a, e + 1, false);
            continue;
        }
        // Starting with lo > hi treats the whole row as outline. That holds for the ellipse's
        // first and last rows and for the ends of the fetched range, where a neighbouring row is
        // missing.
        int lo = 1, hi = 0;
        if (y > t && y < b - 1 && k > 0 && k < n - 1) {
            // An interior pixel has ellipse pixels on all four sides. If the row is 2..9, the one
            // above 4..7 and the one below 1..10, then lo = max(3, 4, 1) = 4 and hi = min(8, 7,
            // 10) = 7: pixels 2-3 and 8-9 are outline, 4-7 interior.
            lo = std::max({a + 1, m_rowA[std::size_t(k - 1)], m_rowA[std::size_t(k + 1)]});
            hi = std::min({e - 1, m_rowB[std::size_t(k - 1)], m_rowB[std::size_t(k + 1)]});
        }
        if (lo > hi) {
            fn(y, a, e + 1, true);
            continue;
        }
        fn(y, a, lo, true);
        fn(y, lo, hi + 1, false);
        fn(y, hi + 1, e + 1, true);
    }
}

// ---------------------------------------------------------------------------
// Painter backend helpers

namespace {

Qt::PenStyle QtPenStyle(int style)
{
    switch (style) {
    case PS_DASH: return Qt::DashLine;
    case PS_DOT: return Qt::DotLine;
    case PS_DASHDOT: return Qt::DashDotLine;
    case PS_DASHDOTDOT: return Qt::DashDotDotLine;
    case PS_NULL: return Qt::NoPen;
    // PS_INSIDEFRAME also ends up here and draws a solid line.
    default: return Qt::SolidLine;
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Lines

void DeviceContext::PathMoveTo(POINT dev) { m_path.moveTo(dev.x, dev.y); }

void DeviceContext::PathLineTo(POINT from, POINT to)
{
    // A figure starts at the current position when nothing moved there.
    if (m_path.elementCount() == 0)
        m_path.moveTo(from.x, from.y);
    m_path.lineTo(to.x, to.y);
}

POINT DeviceContext::MoveTo(int x, int y)
{
    const POINT old = m_st.pos;
    // The position is kept in logical units, so a later change of the mapping also moves the point
    // where the next line starts.
    m_st.pos = {x, y};
    // Dashes start afresh with a new figure. LineTo does not reset this, so connected lines share
    // one running pattern.
    m_stylePos = 0;
    if (InPath())
        PathMoveTo(ToDevice(x, y));
    return old;
}

// Strokes points that are already in device pixels: line by line for one-pixel pens, as
// round-ended pieces or one outline for wide pens, and through QPainter when there are no pixels
// to write to. The dash position is left to the caller, which resets it where a new figure begins.
void DeviceContext::DrawPolylineDev(const POINT* pts, int count, bool closed)
{
    const DevicePen& pen = Pen();
    if (pen.null || count < 2)
        return;
    if (Raster()) {
        if (pen.cosmetic) {
            for (int i = 0; i + 1 < count; ++i)
                PlotLine(pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y);
            if (closed)
                PlotLine(pts[count - 1].x, pts[count - 1].y, pts[0].x, pts[0].y);
            return;
        }
        const Paint paint = PenPaint();
        if (Rop2Idempotent(m_st.rop2)) {
            // Each segment with its round ends; where they overlap a pixel is
            // simply painted again, which these operations allow.
            const double radius = pen.width / 2.0;
            for (int i = 0; i + 1 < count; ++i)
                FillCapsule(pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y, radius, paint);
            if (closed)
                FillCapsule(pts[count - 1].x, pts[count - 1].y, pts[0].x, pts[0].y, radius, paint);
            return;
        }
        // Operations such as XOR must touch each pixel of the outline once.
        QPainterPath path;
        path.moveTo(pts[0].x, pts[0].y);
        for (int i = 1; i < count; ++i)
            path.lineTo(pts[i].x, pts[i].y);
        if (closed)
            path.closeSubpath();
        StrokeWide(path, pen.width, paint);
        return;
    }
    QPainter* p = Painter();
    if (!p || m_st.rop2 == R2_NOP)
        return;
    // Width 0 is Qt's cosmetic pen, which stays one pixel wide under any painter transformation.
    // Wider pens are solid, matching the raster branch.
    QPen qp(ToQColor(pen.color), pen.cosmetic ? 0 : pen.width, pen.cosmetic ? QtPenStyle(pen.style) : Qt::SolidLine,
            Qt::RoundCap, Qt::RoundJoin);
    p->setPen(qp);
    p->setBrush(Qt::NoBrush);
    QPolygon poly(count);
    for (int i = 0; i < count; ++i)
        poly.setPoint(i, pts[i].x, pts[i].y);
    if (closed)
        p->drawPolygon(poly);
    else
        p->drawPolyline(poly);
}

bool DeviceContext::LineTo(int x, int y)
{
    // The start is mapped before the position moves. The position then changes whatever happens
    // next, even with a null pen or inside a path.
    const POINT a = ToDevice(m_st.pos.x, m_st.pos.y);
    const POINT b = ToDevice(x, y);
    m_st.pos = {x, y};
    if (InPath()) {
        PathLineTo(a, b);
        return true;
    }
    const DevicePen& pen = Pen();
    if (pen.null)
        return true;
    if (pen.cosmetic && Raster()) {
        PlotLine(a.x, a.y, b.x, b.y);
        return true;
    }
    // Wide pens, and contexts without direct pixel access, take the general route.
    const POINT seg[2] = {a, b};
    DrawPolylineDev(seg, 2, false);
    return true;
}

// Neither uses nor moves the current position, unlike PolylineTo.
bool DeviceContext::Polyline(const POINT* pts, int count)
{
    if (!pts || count < 2)
        return false;
    if (InPath()) {
        PathMoveTo(ToDevice(pts[0].x, pts[0].y));
        for (int i = 1; i < count; ++i)
            m_path.lineTo(ToDevice(pts[i].x, pts[i].y).x, ToDevice(pts[i].x, pts[i].y).y);
        return true;
    }
    const DevicePen& pen = Pen();
    if (pen.null)
        return true;
    // The pattern starts at the first point and then runs on across the segments.
    m_stylePos = 0;
    if (pen.cosmetic && Raster()) {
        // The common case of map drawing: no buffer, each point mapped once.
        POINT prev = ToDevice(pts[0].x, pts[0].y);
        for (int i = 1; i < count; ++i) {
            const POINT cur = ToDevice(pts[i].x, pts[i].y);
            PlotLine(prev.x, prev.y, cur.x, cur.y);
            prev = cur;
        }
        return true;
    }
    std::vector<POINT> dev(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        dev[std::size_t(i)] = ToDevice(pts[i].x, pts[i].y);
    DrawPolylineDev(dev.data(), count, false);
    return true;
}

// Works through LineTo, so the first segment starts at the current position, the last point
// becomes the new one, and dashes carry on from earlier lines.
bool DeviceContext::PolylineTo(const POINT* pts, int count)
{
    if (!pts || count < 1)
        return false;
    for (int i = 0; i < count; ++i)
        LineTo(pts[i].x, pts[i].y);
    return true;
}

// ---------------------------------------------------------------------------
// Filled shapes

void DeviceContext::DrawRingsDev(const std::vector<POINT>& pts, const std::vector<int>& counts)
{
    const DevicePen& pen = Pen();
    const bool winding = m_st.polyFillMode == WINDING;
    if (Raster()) {
        // The interior comes first, so that the pen's outline lies on top of it.
        FillRings(pts, counts, winding, BrushPaint(m_st.brush, m_st.rop2, false));
        if (pen.null)
            return;
        std::size_t offset = 0;
        for (int n : counts) {
            // Every ring begins its own dash pattern.
            m_stylePos = 0;
            DrawPolylineDev(pts.data() + offset, n, true);
            offset += std::size_t(n);
        }
        return;
    }
    QPainter* p = Painter();
    if (!p || m_st.rop2 == R2_NOP)
        return;
    // One path takes all the rings, so that the fill rule decides across them, as FillRings does
    // for pixels.
    QPainterPath path;
    path.setFillRule(winding ? Qt::WindingFill : Qt::OddEvenFill);
    std::size_t offset = 0;
    for (int n : counts) {
        QPolygonF poly;
        for (int i = 0; i < n; ++i)
            poly << QPointF(pts[offset + std::size_t(i)].x, pts[offset + std::size_t(i)].y);
        path.addPolygon(poly);
        path.closeSubpath();
        offset += std::size_t(n);
    }
    p->fillPath(path, QtBrush(m_st.brush, m_st.textColor, m_st.bkColor));
    offset = 0;
    for (int n : counts) {
        DrawPolylineDev(pts.data() + offset, n, true);
        offset += std::size_t(n);
    }
}

bool DeviceContext::Polygon(const POINT* pts, const INT* counts, int polygons)
{
    if (!pts || !counts || polygons <= 0)
        return false;
    // The buffers are members so that their memory is reused from call to call. k runs on through
    // all the polygons: counts of 4 and 3 read points 0-3 and then 4-6. A count below 2 fails the
    // call before anything is drawn.
    m_ring.clear();
    m_counts.clear();
    std::size_t k = 0;
    for (int i = 0; i < polygons; ++i) {
        if (counts[i] < 2)
            return false;
        m_counts.push_back(counts[i]);
        for (int j = 0; j < counts[i]; ++j, ++k)
            m_ring.push_back(ToDevice(pts[k].x, pts[k].y));
    }
    if (InPath()) {
        std::size_t offset = 0;
        for (int n : m_counts) {
            m_path.moveTo(m_ring[offset].x, m_ring[offset].y);
            for (int j = 1; j < n; ++j)
                m_path.lineTo(m_ring[offset + std::size_t(j)].x, m_ring[offset + std::size_t(j)].y);
            m_path.closeSubpath();
            offset += std::size_t(n);
        }
        return true;
    }
    DrawRingsDev(m_ring, m_counts);
    return true;
}

bool DeviceContext::Rectangle(int l, int t, int r, int b)
{
    const POINT p0 = ToDevice(l, t);
    const POINT p1 = ToDevice(r, b);
    // The corners may come in any order, and a flipped axis can swap them, so they are sorted
    // after mapping. R and B are exclusive: the frame's last column is R - 1 and its last row B -
    // 1.
    const int L = std::min(p0.x, p1.x), R = std::max(p0.x, p1.x);
    const int T = std::min(p0.y, p1.y), B = std::max(p0.y, p1.y);
    if (InPath()) {
        m_path.moveTo(L, T);
        m_path.lineTo(R, T);
        m_path.lineTo(R, B);
        m_path.lineTo(L, B);
        m_path.closeSubpath();
        return true;
    }
    const DevicePen& pen = Pen();
    const Paint brush = BrushPaint(m_st.brush, m_st.rop2, false);
    if (Raster()) {
        if (pen.null) {
            // Without a pen the filled area is a pixel narrower and lower.
            FillDeviceRect(QRect(L, T, R - L - 1, B - T - 1), brush);
            return true;
        }
        if (pen.cosmetic) {
            // The frame's pixels are left out, so that fill and pen do not both act on them. With
            // L = 0 and R = 10 the fill covers columns 1 to 8.
            if (R - L > 2 && B - T > 2)
                FillDeviceRect(QRect(L + 1, T + 1, R - L - 2, B - T - 2), brush);
            if (R - L < 1 || B - T < 1)
                return true;
            if (pen.dashes) {
                m_stylePos = 0;
                const POINT frame[4] = {{L, T}, {R - 1, T}, {R - 1, B - 1}, {L, B - 1}};
                DrawPolylineDev(frame, 4, true);
                return true;
            }
            const Paint edge = PenPaint();
            FillSpan(T, L, R, edge);
            // A rectangle one row high has just its top edge; drawing it again as the bottom would
            // cancel an XOR.
            if (B - 1 > T)
                FillSpan(B - 1, L, R, edge);
            // The sides leave out the first and last row, whose corner pixels are already drawn.
            // The rows are cut to the clip because the loop would otherwise walk the full height.
            const int y0 = std::max(T + 1, m_clipBounds.top()), y1 = std::min(B - 1, m_clipBounds.bottom() + 1);
            for (int y = y0; y < y1; ++y) {
                FillSpan(y, L, L + 1, edge);
                if (R - 1 > L)
                    FillSpan(y, R - 1, R, edge);
            }
            return true;
        }
        // A wide pen runs along the rectangle's edge, or just inside it for
        // PS_INSIDEFRAME; the brush fills what lies within the pen's centre line.
        const double inset = pen.insideFrame ? (pen.width - 1) / 2.0 : 0.0;
        const double cl = L + inset, ct = T + inset, cr = R - 1 - inset, cb = B - 1 - inset;
        // The fill keeps strictly inside the pen's centre line: from cl = 2 to cr = 7 it covers
        // columns 3 to 6.
        const int fl = static_cast<int>(std::floor(cl)) + 1, fr = static_cast<int>(std::ceil(cr));
        const int ft = static_cast<int>(std::floor(ct)) + 1, fb = static_cast<int>(std::ceil(cb));
        FillDeviceRect(QRect(QPoint(fl, ft), QPoint(fr - 1, fb - 1)), brush);
        QPainterPath path;
        // If the pen is wider than the rectangle, the inset exceeds half the size, and the limit
        // keeps width and height from turning negative.
        path.addRect(QRectF(cl, ct, std::max(0.0, cr - cl), std::max(0.0, cb - ct)));
        StrokeWide(path, pen.width, PenPaint());
        return true;
    }
    QPainter* p = Painter();
    if (!p || m_st.rop2 == R2_NOP)
        return true;
    p->setPen(pen.null ? QPen(Qt::NoPen)
                       : QPen(ToQColor(pen.color), pen.cosmetic ? 0 : pen.width, QtPenStyle(pen.style),
                              Qt::RoundCap, Qt::RoundJoin));
    p->setBrush(QtBrush(m_st.brush, m_st.textColor, m_st.bkColor));
    // With a one-pixel pen, QPainter's outline comes out one pixel wider and higher than the given
    // size, hence the - 1.
    p->drawRect(QRect(L, T, R - L - 1, B - T - 1));
    return true;
}

bool DeviceContext::Ellipse(int l, int t, int r, int b)
{
    const POINT p0 = ToDevice(l, t);
    const POINT p1 = ToDevice(r, b);
    const int L = std::min(p0.x, p1.x), R = std::max(p0.x, p1.x);
    const int T = std::min(p0.y, p1.y), B = std::max(p0.y, p1.y);
    if (InPath()) {
        // Pixel centres lie on whole coordinates here, so a box over the pixels L..R-1 reaches
        // from L - 0.5 to R - 0.5.
        m_path.addEllipse(QRectF(L - 0.5, T - 0.5, R - L, B - T));
        return true;
    }
    if (R - L < 1 || B - T < 1)
        return true;
    const DevicePen& pen = Pen();
    const Paint brush = BrushPaint(m_st.brush, m_st.rop2, false);
    if (Raster()) {
        if (pen.null) {
            // Without a pen the shape is one pixel narrower and lower, as in Rectangle.
            EllipseRuns(L, T, R - 1, B - 1, false, [&](int y, int x0, int x1, bool) { FillSpan(y, x0, x1, brush); });
            return true;
        }
        if (pen.cosmetic) {
            const Paint edge = PenPaint();
            // Outline and interior come as separate runs, so each pixel is painted with either the
            // pen or the brush and not with both.
            EllipseRuns(L, T, R, B, true,
                        [&](int y, int x0, int x1, bool onEdge) { FillSpan(y, x0, x1, onEdge ? edge : brush); });
            return true;
        }
        const double inset = pen.insideFrame ? (pen.width - 1) / 2.0 : 0.0;
        // The whole ellipse is filled first, and the wide stroke then covers its rim.
        EllipseRuns(L, T, R, B, false, [&](int y, int x0, int x1, bool) { FillSpan(y, x0, x1, brush); });
        QPainterPath path;
        path.addEllipse(QRectF(L + inset, T + inset, std::max(0.0, R - L - 1 - 2 * inset),
                               std::max(0.0, B - T - 1 - 2 * inset)));
        StrokeWide(path, pen.width, PenPaint());
        return true;
    }
    QPainter* p = Painter();
    if (!p || m_st.rop2 == R2_NOP)
        return true;
    p->setPen(pen.null ? QPen(Qt::NoPen)
                       : QPen(ToQColor(pen.color), pen.cosmetic ? 0 : pen.width, QtPenStyle(pen.style)));
    p->setBrush(QtBrush(m_st.brush, m_st.textColor, m_st.bkColor));
    p->drawEllipse(QRectF(L, T, R - L - 1, B - T - 1));
    return true;
}

bool DeviceContext::Arc(int l, int t, int r, int b, int xs, int ys, int xe, int ye)
{
    const POINT p0 = ToDevice(l, t);
    const POINT p1 = ToDevice(r, b);
    const int L = std::min(p0.x, p1.x), R = std::max(p0.x, p1.x);
    const int T = std::min(p0.y, p1.y), B = std::max(p0.y, p1.y);
    const POINT s = ToDevice(xs, ys);
    const POINT e = ToDevice(xe, ye);
    // The middle of the pixels L..R-1: for L = 0 and R = 10 it is 4.5.
    const double cx = (L + R - 1) / 2.0, cy = (T + B - 1) / 2.0;
    // Angles counter-clockwise on the screen, from the centre.
    const double as = std::atan2(-(s.y - cy), s.x - cx);
    const double ae = std::atan2(-(e.y - cy), e.x - cx);
    // When both end points lie in the same direction from the centre, the arc is the full ellipse.
    const bool full = as == ae;
    // The counter-clockwise turn from one angle to the other, from 0 up to a full circle: 270 to
    // 90 degrees gives -180, to which 360 is added to make 180.
    auto ccw = [](double from, double to) {
        double d = std::fmod(to - from, 2 * kPi);
        return d < 0 ? d + 2 * kPi : d;
    };
    const double sweep = full ? 2 * kPi : ccw(as, ae);
    // The arc as a centre line through the pixel centres, for wide pens,
    // paths and printers.
    auto centreLine = [&](double inset) {
        const double A = std::max(0.0, (R - L - 1) / 2.0 - inset), Bb = std::max(0.0, (B - T - 1) / 2.0 - inset);
        // On an ellipse the direction of a point differs from the parameter that cos and sin take
        // below, so both ends are converted. With half axes 20 and 10, a direction of 45 degrees
        // becomes a parameter of about 63.4 degrees.
        const double ts = std::atan2(A * std::sin(as), Bb * std::cos(as));
        double te = std::atan2(A * std::sin(ae), Bb * std::cos(ae));
        double span = full ? 2 * kPi : ccw(ts, te);
        // The mean half axis times the angle is about the arc's length in pixels, so there is
        // roughly one piece per pixel, with at least 8 and at most 4096.
        const int n = std::max(8, static_cast<int>(std::min(4096.0, (A + Bb) * span / 2)));
        QPainterPath path;
        for (int i = 0; i <= n; ++i) {
            const double tt = ts + span * i / n;
            const QPointF pt(cx + A * std::cos(tt), cy - Bb * std::sin(tt));
            if (i == 0)
                path.moveTo(pt);
            else
                path.lineTo(pt);
        }
        if (full)
            path.closeSubpath();
        return path;
    };
    if (InPath()) {
        m_path.addPath(centreLine(0));
        return true;
    }
    if (R - L < 1 || B - T < 1)
        return true;
    const DevicePen& pen = Pen();
    if (pen.null)
        return true;
    if (Raster()) {
        if (!pen.cosmetic) {
            StrokeWide(centreLine(pen.insideFrame ? (pen.width - 1) / 2.0 : 0.0), pen.width, PenPaint());
            return true;
        }
        const Paint edge = PenPaint();
        const int clipL = m_clipBounds.left(), clipR = m_clipBounds.right() + 1;
        EllipseRuns(L, T, R, B, true, [&](int y, int x0, int x1, bool onEdge) {
            if (!onEdge)
                return;
            // The angle is computed pixel by pixel, so the run is cut to the clip first. A pixel
            // is kept if its turn from the start angle is within the sweep.
            for (int x = std::max(x0, clipL); x < std::min(x1, clipR); ++x) {
                if (!full && ccw(as, std::atan2(-(y - cy), x - cx)) > sweep)
                    continue;
                FillSpan(y, x, x + 1, edge);
            }
        });
        return true;
    }
    QPainter* p = Painter();
    if (!p || m_st.rop2 == R2_NOP)
        return true;
    p->setPen(QPen(ToQColor(pen.color), pen.cosmetic ? 0 : pen.width, Qt::SolidLine, Qt::RoundCap));
    p->setBrush(Qt::NoBrush);
    p->drawPath(centreLine(0));
    return true;
}

COLORREF DeviceContext::SetPixel(int x, int y, COLORREF c)
{
    const POINT d = ToDevice(x, y);
    c = PlainColor(c);
    if (Raster()) {
        bool inside = false;
        // The callback runs only if the pixel lies in a clip rectangle. Those are cut to the
        // image, so this test also keeps the write below within the pixels.
        ForEachClipSpan(d.y, d.x, d.x + 1, [&](int, int) { inside = true; });
        if (!inside)
            return CLR_INVALID;
        m_bits[std::size_t(d.y) * std::size_t(m_stride) + std::size_t(d.x)] = ToPixel(c);
        return c;
    }
    if (QPainter* p = Painter()) {
        // The painter applies the clip itself and does not report whether the pixel was visible,
        // so the colour is returned either way.
        p->fillRect(QRect(d.x, d.y, 1, 1), ToQColor(c));
        return c;
    }
    return CLR_INVALID;
}

COLORREF DeviceContext::GetPixel(int x, int y)
{
    const POINT d = ToDevice(x, y);
    // An attached painter offers no pixels to read. A pixel outside the clip is refused as well,
    // just as in SetPixel.
    if (!Raster())
        return CLR_INVALID;
    bool inside = false;
    ForEachClipSpan(d.y, d.x, d.x + 1, [&](int, int) { inside = true; });
    if (!inside)
        return CLR_INVALID;
    return FromPixel(m_bits[std::size_t(d.y) * std::size_t(m_stride) + std::size_t(d.x)]);
}

// Frames and regions are filled piece by piece, as FillRect fills one
// rectangle; an empty piece draws nothing.
void DeviceContext::FillBrushRects(std::span<const QRect> rects, const GdiBrush* b)
{
    if (Raster()) {
        // Copies the brush whatever the context's own drawing mode is.
        const Paint paint = BrushPaint(b, R2_COPYPEN, false);
        for (const QRect& r : rects)
            FillDeviceRect(r, paint);
        return;
    }
    if (QPainter* p = Painter())
        for (const QRect& r : rects)
            if (!r.isEmpty())
                p->fillRect(r, QtBrush(b, m_st.textColor, m_st.bkColor));
}

// Inverts every pixel it is painted on.
DeviceContext::Paint DeviceContext::InvertingPaint()
{
    Paint inv;
    inv.type = Paint::Solid;
    // XOR with all bits set flips every bit, so painting a second time restores the pixel:
    // 0x00FF00FF becomes 0xFF00FF00 and then 0x00FF00FF again.
    inv.fore = 0xFFFFFFFFu;
    inv.rop = R2_XORPEN;
    return inv;
}

// Fills without an outline and with R2_COPYPEN, so neither the selected pen nor the drawing mode
// matters.
bool DeviceContext::FillRect(const RECT& r, HBRUSH brush)
{
    const QRect d = DeviceRect(*this, r);
    const auto* b = static_cast<const GdiBrush*>(brush);
    if (Raster()) {
        FillDeviceRect(d, BrushPaint(b, R2_COPYPEN, false));
        return true;
    }
    if (QPainter* p = Painter())
        p->fillRect(d, QtBrush(b, m_st.textColor, m_st.bkColor));
    return true;
}

bool DeviceContext::FrameRect(const RECT& r, HBRUSH brush)
{
    const QRect d = DeviceRect(*this, r);
    if (d.isEmpty())
        return true;
    // The frame is one logical unit thick, but at least one pixel, so it does not vanish at small
    // scales.
    const int wx = std::max(1, DeviceDistanceX(1)), wy = std::max(1, DeviceDistanceY(1));
    // The side strips lie between the top and bottom ones: a frame 6 pixels high and 1 thick has
    // sides of 6 - 2 = 4. In a very low rectangle that height is zero or negative, and the strip
    // is skipped as empty.
    const QRect edges[4] = {
        QRect(d.left(), d.top(), d.width(), wy),
        QRect(d.left(), d.bottom() - wy + 1, d.width(), wy),
        QRect(d.left(), d.top() + wy, wx, d.height() - 2 * wy),
        QRect(d.right() - wx + 1, d.top() + wy, wx, d.height() - 2 * wy),
    };
    FillBrushRects(edges, static_cast<const GdiBrush*>(brush));
    return true;
}

bool DeviceContext::InvertRect(const RECT& r)
{
    // Inverting needs the old pixels, so nothing happens without direct access, though the call
    // still reports success.
    if (!Raster())
        return true;
    const Paint inv = InvertingPaint();
    FillDeviceRect(DeviceRect(*this, r), inv);
    return true;
}

bool DeviceContext::DrawFocusRect(const RECT& r)
{
    const QRect d = DeviceRect(*this, r);
    if (d.isEmpty() || !Raster())
        return true;
    // Every other pixel of the frame is inverted, so drawing it twice
    // removes it.
    const Paint inv = InvertingPaint();
    // The sum of the device coordinates picks the pixels, so a second call with the same rectangle
    // hits the same ones.
    auto dot = [&](int x, int y) {
        if (((x + y) & 1) == 0)
            FillSpan(y, x, x + 1, inv);
    };
    // This only shortens the loops below to the visible part; FillSpan does the exact clipping.
    const QRect area = d.intersected(m_clipBounds);
    for (int x = area.left(); x <= area.right(); ++x) {
        dot(x, d.top());
        // If the frame is a single row, its top and bottom coincide, and inverting twice would
        // erase it. The sides below have the same test for a single column.
        if (d.bottom() > d.top())
            dot(x, d.bottom());
    }
    // Begins below the top row and stops before the bottom one, because the corners have already
    // been inverted.
    for (int y = std::max(d.top() + 1, area.top()); y < d.bottom() && y <= area.bottom(); ++y) {
        dot(d.left(), y);
        if (d.right() > d.left())
            dot(d.right(), y);
    }
    return true;
}

