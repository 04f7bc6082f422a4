#pragma once

// The device context behind an HDC: the drawing state that GDI keeps per DC
// (selected objects, colours, modes, mapping, clipping, current position,
// saved states) and the drawing itself.
//
// A DC draws on one target:
// - a raster image (a memory DC's selected bitmap, or a window's persistent
//   surface): every pen and brush operation is rasterised here, pixel by
//   pixel, so the 16 binary raster operations, the ternary block transfers,
//   GDI's line and fill rules and clipping behave exactly as on Windows; Qt's
//   painter (kept open on the image while needed) draws only text and the
//   images of a stretched blit that needs no raster operation;
// - a paint device driven by an external QPainter (printers): everything is
//   drawn through that painter; raster operations other than copying are
//   not available there and draw as copies;
// - nothing (the display DC, information contexts, a memory DC with the stock
//   bitmap): state, metrics and measuring work, drawing does nothing.
//
// Coordinates are logical; they go through the mapping (window and viewport
// origins and extents) into device pixels and are clamped to +-2^29.
// Regions and clipping are kept in device pixels.
//
// Left out: world transforms, palettes, the arc direction's effect (arcs
// always run counter-clockwise), dash patterns on ellipses and arcs (drawn
// solid).

#include "platform/gdi/winapi/ScanConverter.h"
#include "platform/gdi/winapi/dcwrappers.h"
#include "platform/gdi/winapi/wingdi.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

#include <memory>
#include <span>
#include <vector>

class CDC;
class GdiRecorder;
struct GdiBitmap;
struct GdiBrush;
struct GdiFont;
struct GdiPen;
struct RealizedFont;

struct HDC__ {
    virtual ~HDC__() = default;
};

// What GetDeviceCaps answers for a device.
struct DeviceCaps {
    int width = 1024;     // HORZRES, pixels
    int height = 768;     // VERTRES
    int dpiX = 96;        // LOGPIXELSX
    int dpiY = 96;
    int bitsPixel = 32;
    int technology = DT_RASDISPLAY;
    int sizeMmX = 0;      // HORZSIZE; 0: from width and dpi
    int sizeMmY = 0;
    int physicalWidth = 0;    // printers: the whole paper in pixels
    int physicalHeight = 0;
    int physicalOffsetX = 0;  // printers: the unprintable margin
    int physicalOffsetY = 0;
};

class DeviceContext : public HDC__ {
public:
    enum class Kind {
        Memory,    // CreateCompatibleDC
        Surface,   // a window's pixel surface
        Device,    // printers and other paint devices
        Display,   // CreateDC("DISPLAY"), CreateIC
    };

    explicit DeviceContext(Kind kind);
    ~DeviceContext() override;
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    // The DC behind a handle, or nullptr when the handle names none.
    static DeviceContext* From(HDC hdc);
    // Live DCs, for tests that look for leaks.
    static std::size_t Count();

    Kind GetKind() const { return m_kind; }
    const DeviceCaps& Caps() const { return m_caps; }
    void SetCaps(const DeviceCaps& caps);

    // Targets. A surface or device DC is bound once; memory DCs follow their
    // selected bitmap.
    void BindSurface(QImage* image);
    void AttachPainter(QPainter* painter);
    QImage* TargetImage() const { return m_image; }
    // Ends the painter this DC keeps open on its image (another DC is about
    // to paint there, or the image is going away).
    void EndOwnPainter();
    // A window surface's DC: the part of the surface its drawing may have
    // changed, the clip areas in force whenever it drew (empty when it drew
    // nothing), so that only that part is put on the screen again.
    const QRegion& ReachedArea() const { return m_reached; }

    // -- objects
    HGDIOBJ Select(HGDIOBJ obj);
    HGDIOBJ Current(UINT type) const;
    GdiBitmap* Bitmap() const { return m_st.bitmap; }

    // -- state
    int Save();
    bool Restore(int saved);
    int SetRop2(int rop);
    int Rop2() const { return m_st.rop2; }
    int SetBkMode(int mode);
    int BkMode() const { return m_st.bkMode; }
    COLORREF SetBkColor(COLORREF c);
    COLORREF BkColor() const { return m_st.bkColor; }
    COLORREF SetTextColor(COLORREF c);
    COLORREF TextColor() const { return m_st.textColor; }
    UINT SetTextAlign(UINT align);
    UINT TextAlign() const { return m_st.textAlign; }
    int SetPolyFillMode(int mode);
    int PolyFillMode() const { return m_st.polyFillMode; }
    int SetStretchMode(int mode);
    int StretchMode() const { return m_st.stretchMode; }
    POINT SetBrushOrg(int x, int y);
    POINT BrushOrg() const { return m_st.brushOrg; }
    int SetArcDirection(int dir);
    int ArcDirection() const { return m_st.arcDirection; }
    int SetCharExtra(int extra);
    int CharExtra() const { return m_st.charExtra; }
    int DeviceCap(int index) const;

    // -- mapping
    int SetMapMode(int mode);
    int MapMode() const { return m_st.mapMode; }
    POINT SetWindowOrg(int x, int y);
    POINT WindowOrg() const { return m_st.windowOrg; }
    bool SetWindowExt(int x, int y, SIZE* previous);
    SIZE WindowExt() const { return m_st.windowExt; }
    POINT SetViewportOrg(int x, int y);
    POINT ViewportOrg() const { return m_st.viewportOrg; }
    bool SetViewportExt(int x, int y, SIZE* previous);
    SIZE ViewportExt() const { return m_st.viewportExt; }
    POINT ToDevice(int x, int y) const;
    POINT ToLogical(int x, int y) const;
    // A logical distance along x or y in device pixels (rounded, unsigned).
    int DeviceDistanceX(int d) const;
    int DeviceDistanceY(int d) const;
    int LogicalDistanceX(int d) const;
    int LogicalDistanceY(int d) const;

    // -- lines and shapes (logical coordinates)
    POINT MoveTo(int x, int y);
    POINT Position() const { return m_st.pos; }
    bool LineTo(int x, int y);
    bool Polyline(const POINT* pts, int count);
    bool PolylineTo(const POINT* pts, int count);
    bool Polygon(const POINT* pts, const INT* counts, int polygons);
    bool Rectangle(int l, int t, int r, int b);
    bool Ellipse(int l, int t, int r, int b);
    bool Arc(int l, int t, int r, int b, int xs, int ys, int xe, int ye);
    COLORREF SetPixel(int x, int y, COLORREF c);
    COLORREF GetPixel(int x, int y);
    // FillRect: the brush without raster operation, hatch background by mode.
    bool FillRect(const RECT& r, HBRUSH brush);
    bool FrameRect(const RECT& r, HBRUSH brush);
    bool InvertRect(const RECT& r);
    bool DrawFocusRect(const RECT& r);

    // -- block transfers
    bool PatBlt(int x, int y, int w, int h, DWORD rop);
    bool StretchBlt(int x, int y, int w, int h, DeviceContext* src, int sx, int sy, int sw, int sh, DWORD rop,
                    bool plainBlt);
    bool StretchImage(int x, int y, int w, int h, const QImage& img, int sx, int sy, int sw, int sh, DWORD rop);

    // -- text
    bool TextOut(int x, int y, const char* text, int length);
    bool ExtTextOut(int x, int y, UINT options, const RECT* rect, const char* text, int length, const INT* dx);
    int DrawText(const char* text, int length, RECT* rect, UINT format);
    SIZE TextExtent(const char* text, int length);
    void TextMetrics(TEXTMETRIC* tm);
    const RealizedFont& Font();
    GdiFont* LogFont() const { return m_st.font; }

    // -- regions and clipping (device regions)
    int SelectClip(const QRegion* region, int mode);
    int IntersectClip(int l, int t, int r, int b);
    int ExcludeClip(int l, int t, int r, int b);
    int OffsetClip(int dx, int dy);
    int ClipBox(RECT* r) const;
    bool HasClip() const { return m_st.hasClip; }
    const QRegion& ClipRegion() const { return m_st.clip; }
    bool PtVisible(int x, int y) const;
    bool RectVisible(const RECT& r) const;
    bool FillRegion(const QRegion& rgn, HBRUSH brush);
    bool InvertRegion(const QRegion& rgn);
    bool FrameRegion(const QRegion& rgn, HBRUSH brush, int w, int h);

    // -- paths
    bool BeginPath();
    bool EndPath();
    bool AbortPath();
    bool CloseFigure();
    bool FillPath();
    bool StrokePath();
    bool StrokeAndFillPath();
    bool SelectClipPath(int mode);
    bool PathToRegion(QRegion* out);

    // The drawable area in device pixels.
    QRect Bounds() const;

    // Test recording (see GdiRecorder).
    GdiRecorder* Recorder() const { return m_recorder.get(); }
    void SetRecorder(std::unique_ptr<GdiRecorder> recorder);

    // Framework wrappers of this handle (CDC::Attach / CDC::FromHandle).
    DCWrappers m_wrappers;

private:
    struct State {
        GdiPen* pen = nullptr;
        GdiBrush* brush = nullptr;
        GdiFont* font = nullptr;
        GdiBitmap* bitmap = nullptr;
        COLORREF textColor = 0;
        COLORREF bkColor = 0xFFFFFF;
        int bkMode = OPAQUE;
        int rop2 = R2_COPYPEN;
        int polyFillMode = ALTERNATE;
        int stretchMode = BLACKONWHITE;
        int arcDirection = AD_COUNTERCLOCKWISE;
        int charExtra = 0;
        UINT textAlign = 0;
        int mapMode = MM_TEXT;
        POINT windowOrg{0, 0};
        SIZE windowExt{1, 1};
        POINT viewportOrg{0, 0};
        SIZE viewportExt{1, 1};
        POINT pos{0, 0};
        POINT brushOrg{0, 0};
        bool hasClip = false;
        QRegion clip;
    };

    // How the selected pen draws on this device.
    struct DevicePen {
        bool null = true;
        bool cosmetic = true;
        bool insideFrame = false;
        int width = 1;
        std::uint32_t pixel = 0;
        COLORREF color = 0;
        int style = PS_SOLID;
        const bool* dashes = nullptr;   // on/off per pixel of one period
        int period = 0;
    };

    // What fills a span.
    struct Paint {
        enum Type { None, Solid, Hatch, Pattern } type = None;
        std::uint32_t fore = 0;
        std::uint32_t back = 0;
        bool transparentBack = false;
        int hatch = 0;
        const QImage* pattern = nullptr;
        bool monoPattern = false;
        int orgX = 0;
        int orgY = 0;
        int rop = R2_COPYPEN;
    };

    void HoldState(const State& s);
    void ReleaseState(const State& s);
    void BindBitmap(GdiBitmap* bmp);
    void ApplyMapModeExtents(int mode);
    bool SetExtent(SIZE& extent, int x, int y, SIZE* previous);
    void FixIsotropic();
    void MappingChanged();
    void ClipChanged();
    void ResolvePen();
    const DevicePen& Pen();
    Paint BrushPaint(const GdiBrush* brush, int rop, bool blit) const;
    std::uint32_t PatternPixel(const Paint& p, int x, int y, bool* draw) const;

    // Raster access; false when the DC has no raster target.
    bool Raster();
    QPainter* Painter();
    void PreparePainterClip(QPainter* p);
    bool CanDraw() const;

    // Raster primitives in device pixels.
    void PlotLine(int x0, int y0, int x1, int y1);
    void FillSpan(int y, int x0, int x1, const Paint& paint);
    template <class Fn>
    void ForEachClipSpan(int y, int x0, int x1, Fn&& fn) const;
    void FillDeviceRect(const QRect& r, const Paint& paint);
    void FillBrushRects(std::span<const QRect> rects, const GdiBrush* b);
    static Paint InvertingPaint();
    void FillRings(const std::vector<POINT>& pts, const std::vector<int>& counts, bool winding, const Paint& paint);
    void ScanPath(const QPainterPath& path);
    void FillScan(bool winding, const Paint& paint);
    void StrokeWide(const QPainterPath& path, int width, const Paint& paint);
    void FillCapsule(double ax, double ay, double bx, double by, double radius, const Paint& paint);
    Paint PenPaint() const;
    template <class Fn>
    void EllipseRuns(int l, int t, int r, int b, bool outline, Fn&& fn);

    // Device-space drawing that both backends implement.
    void DrawPolylineDev(const POINT* pts, int count, bool closed);
    void DrawRingsDev(const std::vector<POINT>& pts, const std::vector<int>& counts);
    void DrawTextDev(POINT ref, const QString& text, const RealizedFont& rf, const QRect* clip, bool opaqueRect,
                     const INT* dx, int length);
    void DrawPathOutline(const QPainterPath& path);
    void FillPathArea(const QPainterPath& path);
    bool DrawClosedPath(bool fill, bool stroke);

    bool InPath() const { return m_pathState == PathState::Open; }
    void PathMoveTo(POINT dev);
    void PathLineTo(POINT from, POINT to);

    Kind m_kind;
    DeviceCaps m_caps;
    State m_st;
    std::vector<State> m_saved;

    // Mapping: device = viewportOrg + (logical - windowOrg) * scale.
    double m_scaleX = 1.0;
    double m_scaleY = 1.0;
    bool m_unitScale = true;

    DevicePen m_pen;
    bool m_penDirty = true;
    const RealizedFont* m_font = nullptr;

    // Cosmetic dash position along the lines drawn since the last move.
    std::int64_t m_stylePos = 0;

    // Target.
    QImage* m_image = nullptr;
    std::uint32_t* m_bits = nullptr;
    int m_stride = 0;
    int m_width = 0;
    int m_height = 0;
    QPainter m_ownPainter;
    QPainter* m_externalPainter = nullptr;
    unsigned m_clipSerial = 1;
    unsigned m_painterClipSerial = 0;

    // Clip rectangles in device pixels, inside the bounds.
    std::vector<QRect> m_clipRects;
    QRect m_clipBounds;
    bool m_clipDirty = true;
    void UpdateClipRects();
    QRegion m_reached;

    enum class PathState { None, Open, Closed };
    PathState m_pathState = PathState::None;
    QPainterPath m_path;

    ScanConverter m_scan;
    std::vector<POINT> m_ring;
    std::vector<int> m_counts;
    std::vector<int> m_rowA;
    std::vector<int> m_rowB;

    std::unique_ptr<GdiRecorder> m_recorder;
};

// Defined here for every file that implements DeviceContext's raster paths.
template <class Fn>
void DeviceContext::ForEachClipSpan(int y, int x0, int x1, Fn&& fn) const
{
    for (const QRect& r : m_clipRects) {
        if (y < r.top() || y > r.bottom())
            continue;
        const int a = std::max(x0, r.left());
        const int b = std::min(x1, r.right() + 1);
        if (a < b)
            fn(a, b);
    }
}
