/*
 * Scrolls lines of text and bitmaps upwards through a static control. SetCredits splits the text
 * into lines and StartScrolling sets a timer; each tick, Step shifts an off-screen picture up,
 * draws the strip uncovered at the bottom and copies the picture to the window. With no timer
 * running, OnPaint shows a still page instead. The picture and its memory DC are shared by all
 * drawing methods: MakeWorkPicture makes them when first needed, and FreeWorkPicture must run
 * before they can be made again at another size.
 */
#include "app/shell/CCreditsCtrl.h"

#include "platform/gdi/framework/CClientDC.h"
#include "platform/gdi/framework/CPaintDC.h"

#include <algorithm>
#include <cstdlib>

IMPLEMENT_DYNAMIC(CCreditsCtrl, CStatic)

BEGIN_MESSAGE_MAP(CCreditsCtrl, CStatic)
    ON_WM_TIMER()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// Picture pixels of exactly this colour are replaced by the background bitmap, so text in this
// colour would vanish.
constexpr COLORREF kTransparentKey = 0xC0C0C0;
constexpr const char* kFace = "Arial";

// A colour scaled towards black by `share` (0 black, 1 the colour itself).
COLORREF Scaled(COLORREF color, double share)
{
    // The cast drops the fraction: 255 at a share of 0.5 gives 127.
    auto part = [share](int v) { return static_cast<BYTE>(v * share); };
    return RGB(part(GetRValue(color)), part(GetGValue(color)), part(GetBValue(color)));
}

// How much of the background colour a gradient mode shows at a place
// across the drawing width (0 left, 1 right).
double GradientShare(int mode, double at)
{
    // A quarter of the way across, mode 1 gives 0.25, mode 2 gives 0.75, and modes 3 and 4 both
    // give 0.5. In the middle mode 3 reaches 1 and mode 4 falls to 0.
    switch (mode) {
    case 1: return at;
    case 2: return 1.0 - at;
    case 3: return 1.0 - std::abs(2.0 * at - 1.0);
    case 4: return std::abs(2.0 * at - 1.0);
    default: return 1.0;
    }
}

} // namespace

// COLORREF keeps red in the lowest byte, so 0x0000FF is red and 0x00FFFF yellow. The step times
// are timer intervals in milliseconds, so a higher index scrolls faster.
CCreditsCtrl::CCreditsCtrl()
    : m_colors{0x000000, 0x0000FF, 0x00FFFF, 0xFFFF00, 0xFFFFFF}, m_heights{21, 19, 17, 15},
      m_escapes{'\t', '\n', '\r', '^'}, m_stepTimes{70, 40, 20, 10, 5}
{
}

CCreditsCtrl::~CCreditsCtrl()
{
    FreeWorkPicture();
}

// ---- the credits text ----------------------------------------------------------

void CCreditsCtrl::SetCredits(LPCSTR lpszText, char delimiter)
{
    m_lines.RemoveAll();
    const CString text(lpszText);
    if (!text.IsEmpty()) {
        int start = 0;
        // Empty pieces are kept as blank lines: "A|B|" split at '|' gives "A", "B" and an empty
        // third line.
        for (int at = text.Find(delimiter); at >= 0; at = text.Find(delimiter, start)) {
            m_lines.Add(text.Mid(start, at - start));
            start = at + 1;
        }
        m_lines.Add(text.Mid(start));
    }
    // The new text starts from its first line and its width is measured afresh. A line still
    // scrolling in is finished first, because m_current holds its own copy.
    m_nNextLine = 0;
    m_bFirstPass = TRUE;
    m_nMaxWidth = 0;
}

void CCreditsCtrl::SetCredits(UINT nIDText, char delimiter)
{
    CString text;
    text.LoadString(nIDText);
    SetCredits(text, delimiter);
}

// The last character picks the kind and is cut off. With the default settings "Team\n" becomes the
// bold group title "Team", 19 high, in colour 2.
CCreditsCtrl::LineLook CCreditsCtrl::GetLineLook(const CString& line) const
{
    // Style i takes height i, colour i + 1; titles are bold, normal text thin.
    int style = 3;
    LineLook look;
    look.kind = normalText;
    look.text = line;
    if (!line.IsEmpty()) {
        const char last = line[line.GetLength() - 1];
        static constexpr LineKind kTitles[3] = {topTitle, groupTitle, subGroupTitle};
        for (int i = 0; i < 3; ++i) {
            if (last == m_escapes[i]) {
                style = i;
                look.kind = kTitles[i];
                break;
            }
        }
        // A bitmap line stays at style 3, so it has the normal height and colour to fall back on
        // when its bitmap cannot be loaded.
        if (look.kind == normalText && last == m_escapes[3])
            look.kind = bitmapLine;
        if (look.kind != normalText)
            look.text = line.Left(line.GetLength() - 1);
    }
    look.height = m_heights[style];
    look.weight = style == 3 ? FW_THIN : FW_BOLD;
    look.color = m_colors[style + 1];
    return look;
}

// ---- settings ----------------------------------------------------------------------

void CCreditsCtrl::SetColor(int index, COLORREF color)
{
    if (index >= 0 && index < 5)
        m_colors[index] = color;
}

void CCreditsCtrl::SetTextHeight(int index, int height)
{
    // Heights must be positive because Step counts a line as finished once that many pixels have
    // scrolled in.
    if (index >= 0 && index < 4 && height > 0)
        m_heights[index] = height;
}

void CCreditsCtrl::SetEscape(int index, char escape)
{
    if (index >= 0 && index < 4)
        m_escapes[index] = escape;
}

void CCreditsCtrl::SetSpeed(int index, int stepTime)
{
    if (index < 0 || index >= 5)
        return;
    // A step time of zero or less keeps the stored one, so SetSpeed(3, 0) simply selects speed 3,
    // by default 10 ms.
    if (stepTime > 0)
        m_stepTimes[index] = stepTime;
    m_nSpeed = index;
    // SetTimer with an ID already in use replaces that timer, so the pace changes without
    // restarting the credits.
    if (m_nTimer)
        m_nTimer = SetTimer(kTimerId, static_cast<UINT>(m_stepTimes[m_nSpeed]), nullptr);
}

void CCreditsCtrl::SetGradient(int mode)
{
    m_nGradient = (mode >= 0 && mode <= 4) ? mode : 0;
}

void CCreditsCtrl::SetTransparent(BOOL transparent)
{
    m_bTransparent = transparent;
}

BOOL CCreditsCtrl::SetBkImage(UINT nIDBitmap)
{
    // The old image goes first, so after a failure the control has no background image at all.
    m_bkBitmap.DeleteObject();
    m_bkTileSize = CSize();
    if (!m_bkBitmap.LoadBitmap(nIDBitmap))
        return FALSE;
    BITMAP bm{};
    m_bkBitmap.GetBitmap(&bm);
    // ShowOverBackground divides by the tile size and advances by it, so neither side may be zero.
    if (bm.bmWidth <= 0 || bm.bmHeight <= 0) {
        m_bkBitmap.DeleteObject();
        return FALSE;
    }
    m_bkTileSize = CSize(bm.bmWidth, bm.bmHeight);
    return TRUE;
}

// ---- starting and stopping -------------------------------------------------------------

BOOL CCreditsCtrl::StartScrolling()
{
    if (m_lines.GetSize() == 0)
        return FALSE;
    // Dropping the old picture makes the first Step build an empty one at the control's present
    // size.
    FreeWorkPicture();
    m_nTimer = SetTimer(kTimerId, static_cast<UINT>(m_stepTimes[m_nSpeed]), nullptr);
    m_nNextLine = 0;
    m_nCurrentLine = -1;
    m_bFirstPass = TRUE;
    m_nMaxWidth = 0;
    m_nScrolledIn = 0;
    m_nLineHeight = 0;
    m_bDrawingBitmap = FALSE;
    return TRUE;
}

void CCreditsCtrl::StopScrolling()
{
    if (m_nTimer && GetSafeHwnd())
        KillTimer(kTimerId);
    // A zero timer hands drawing back to OnPaint, and since the picture is freed too, the next
    // paint builds a still page.
    m_nTimer = 0;
    FreeWorkPicture();
}

// ---- messages ------------------------------------------------------------------------------

void CCreditsCtrl::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kTimerId) {
        CStatic::OnTimer(nIDEvent);
        return;
    }
    Step();
}

void CCreditsCtrl::OnPaint()
{
    // The paint DC is made even when nothing is drawn, because it validates the window; without it
    // Windows would keep sending WM_PAINT. While the timer runs, the next tick redraws the whole
    // control.
    CPaintDC dc(this);
    if (m_nTimer)
        return;
    if (!m_workBitmap.GetSafeHandle()) {
        if (!MakeWorkPicture())
            return;
        FillPage();
    }
    ShowPicture(&dc);
}

BOOL CCreditsCtrl::OnEraseBkgnd(CDC*)
{
    // The picture covers the whole control.
    return TRUE;
}

void CCreditsCtrl::OnDestroy()
{
    // Stopping comes first, while the window handle needed by KillTimer still exists.
    StopScrolling();
    m_lines.RemoveAll();
    CStatic::OnDestroy();
}

// ---- scrolling --------------------------------------------------------------------------------

void CCreditsCtrl::Step()
{
    // If the picture cannot be made, for instance while the control has no area, the tick is
    // skipped and the next one tries again.
    if (m_lines.GetSize() == 0 || (!m_workBitmap.GetSafeHandle() && !MakeWorkPicture()))
        return;
    // The order matters: a new line resets m_nScrolledIn, DrawCurrentRow uses the value from
    // before this step, and then it is advanced. With a step of 1, a 15-pixel line takes 15 ticks.
    if (m_nScrolledIn >= m_nLineHeight)
        BeginNextLine();
    ScrollPictureUp();
    DrawCurrentRow();
    m_nScrolledIn += m_nScrollStep;
    if (m_bDrawingBitmap && m_nScrolledIn >= m_nLineHeight)
        m_bDrawingBitmap = FALSE;
    CClientDC dc(this);
    ShowPicture(&dc);
}

void CCreditsCtrl::BeginNextLine()
{
    // The first line follows directly after the last one. Ending the first pass also freezes
    // m_nMaxWidth, as every line has been measured by then.
    if (m_nNextLine >= m_lines.GetSize()) {
        m_nNextLine = 0;
        m_bFirstPass = FALSE;
    }
    m_nCurrentLine = m_nNextLine++;
    m_current = GetLineLook(m_lines[m_nCurrentLine]);
    m_nScrolledIn = 0;
    m_bDrawingBitmap = FALSE;
    // The bitmap is loaded before the height and width are worked out, since both depend on
    // whether loading succeeded.
    if (m_current.kind == bitmapLine)
        LoadLineBitmap();
    m_nLineHeight = m_bDrawingBitmap ? m_nLineBitmapHeight : m_current.height;
    if (m_bFirstPass)
        m_nMaxWidth = std::max(m_nMaxWidth, std::min(MeasureLine(m_current), static_cast<int>(m_pictureSize.cx)));
}

void CCreditsCtrl::LoadLineBitmap()
{
    // The previous bitmap is released before the member takes another. The line's text is the
    // resource name, so "LOGO^" loads "LOGO" with the default escape.
    m_lineBitmap.DeleteObject();
    BITMAP bm{};
    if (m_lineBitmap.LoadBitmap(m_current.text) && m_lineBitmap.GetBitmap(&bm) && bm.bmWidth > 0 &&
        bm.bmHeight > 0) {
        m_nLineBitmapWidth = bm.bmWidth;
        m_nLineBitmapHeight = bm.bmHeight;
        m_bDrawingBitmap = TRUE;
        return;
    }
    // No such bitmap: the line scrolls in as an empty line of normal text.
    m_lineBitmap.DeleteObject();
    m_current.text.Empty();
}

void CCreditsCtrl::ScrollPictureUp()
{
    const int w = m_pictureSize.cx, h = m_pictureSize.cy;
    // The limit keeps the copied height from going negative in a control lower than one step.
    const int step = std::min(m_nScrollStep, h);
    m_memDC.BitBlt(0, 0, w, h - step, &m_memDC, 0, step, SRCCOPY);
    // The copy leaves the old bottom rows in place, so they must be cleared before the new strip
    // is drawn.
    FillBackground(CRect(0, h - step, w, h));
}

void CCreditsCtrl::DrawCurrentRow()
{
    const int h = m_pictureSize.cy;
    // For a picture 100 high, a step of 1 and a 15-pixel line, the top starts at 99 and ends at
    // 85, where the line fills rows 85 to 99. Each tick draws just the new strip, because the rows
    // above were already moved up.
    const CRect row(0, h - m_nScrollStep, m_pictureSize.cx, h);
    // The line's top stands as far below the bottom edge as it has yet to
    // scroll in, so its first rows enter first.
    const int top = h - m_nScrollStep - m_nScrolledIn;
    if (m_bDrawingBitmap) {
        CDC bitmapDC;
        if (!bitmapDC.CreateCompatibleDC(&m_memDC))
            return;
        CBitmap* old = bitmapDC.SelectObject(&m_lineBitmap);
        // A bitmap wider than the picture gets a negative left and is cropped on both sides: 140
        // in 100 starts at -20.
        const int left = (m_pictureSize.cx - m_nLineBitmapWidth) / 2;
        m_memDC.BitBlt(left, row.top, m_nLineBitmapWidth, row.Height(), &bitmapDC, 0, m_nScrolledIn, SRCCOPY);
        bitmapDC.SelectObject(old);
        return;
    }
    DrawLineText(m_current, top, row);
}

void CCreditsCtrl::DrawLineText(const LineLook& look, int top, const CRect& clip)
{
    if (look.text.IsEmpty())
        return;
    CFont font;
    font.CreateFont(look.height, 0, 0, 0, look.weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, kFace);
    // Restoring the saved state undoes the clipping and takes the font out of the DC before the
    // font object is destroyed.
    const int saved = m_memDC.SaveDC();
    m_memDC.IntersectClipRect(&clip);
    m_memDC.SelectObject(&font);
    m_memDC.SetTextColor(look.color);
    m_memDC.SetBkMode(TRANSPARENT);
    const CRect area = DrawingRect();
    CRect line(area.left, top, area.right, top + look.height);
    m_memDC.DrawText(look.text, &line, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    m_memDC.RestoreDC(saved);
}

COLORREF CCreditsCtrl::TextBackgroundColor() const
{
    // FillBackground paints with this colour and ShowOverBackground masks by it, so both have to
    // get the same answer for the same picture.
    if (m_bkBitmap.GetSafeHandle() && m_bTransparent)
        return kTransparentKey;
    return m_colors[colorBackground];
}

void CCreditsCtrl::FillBackground(const CRect& strip)
{
    const COLORREF background = TextBackgroundColor();
    m_memDC.FillSolidRect(&strip, background);
    // Shaded columns would not match the key colour, so the gradient is left out when there is a
    // background bitmap.
    if (m_nGradient == 0 || m_bkBitmap.GetSafeHandle())
        return;
    const CRect area = DrawingRect();
    const int left = MaxByValue(area.left, strip.left), right = MinByValue(area.right, strip.right);
    for (int x = left; x < right; ++x) {
        // In an area 101 wide, the column 25 from its left has a share of 0.25 in mode 1. A single
        // column gets 1.0, which avoids dividing by zero.
        const double at = area.Width() > 1 ? double(x - area.left) / double(area.Width() - 1) : 1.0;
        const COLORREF color = Scaled(background, GradientShare(m_nGradient, at));
        m_memDC.FillSolidRect(x, strip.top, 1, strip.Height(), color);
    }
}

int CCreditsCtrl::MeasureLine(const LineLook& look)
{
    // For a bitmap line LoadLineBitmap must have run already; one that failed to load counts as 0
    // wide.
    if (look.kind == bitmapLine)
        return m_bDrawingBitmap ? m_nLineBitmapWidth : 0;
    if (look.text.IsEmpty() || !m_memDC.GetSafeHdc())
        return 0;
    CFont font;
    // The font must match the one in DrawLineText, or the measured width would not fit the drawn
    // text.
    font.CreateFont(look.height, 0, 0, 0, look.weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, kFace);
    CFont* old = m_memDC.SelectObject(&font);
    const int width = m_memDC.GetTextExtent(look.text).cx;
    m_memDC.SelectObject(old);
    return width;
}

CRect CCreditsCtrl::DrawingRect() const
{
    // The area is centred: a widest line of 80 in a picture 200 wide gives 60 to 140. Before
    // anything is measured it has no width, so no gradient is drawn.
    const int width = std::min(m_nMaxWidth, static_cast<int>(m_pictureSize.cx));
    const int left = (m_pictureSize.cx - width) / 2;
    return CRect(left, 0, left + width, m_pictureSize.cy);
}

// ---- the picture ------------------------------------------------------------------------------

BOOL CCreditsCtrl::MakeWorkPicture()
{
    if (!GetSafeHwnd())
        return FALSE;
    CRect client;
    GetClientRect(&client);
    if (client.Width() <= 0 || client.Height() <= 0)
        return FALSE;
    CClientDC dc(this);
    if (!m_memDC.CreateCompatibleDC(&dc))
        return FALSE;
    // The bitmap is made to match the window's DC, because a new memory DC holds a monochrome
    // bitmap and would yield another one.
    if (!m_workBitmap.CreateCompatibleBitmap(&dc, client.Width(), client.Height())) {
        // The DC is removed again so that a later attempt can create it and ShowPicture does not
        // take it for a finished picture.
        m_memDC.DeleteDC();
        return FALSE;
    }
    m_pOldWorkBitmap = m_memDC.SelectObject(&m_workBitmap);
    m_pictureSize = client.Size();
    FillBackground(CRect(0, 0, client.Width(), client.Height()));
    return TRUE;
}

void CCreditsCtrl::FreeWorkPicture()
{
    if (m_memDC.GetSafeHdc()) {
        // GDI does not delete a bitmap that is selected into a DC, so the original one goes back
        // in first.
        m_memDC.SelectObject(m_pOldWorkBitmap);
        m_memDC.DeleteDC();
    }
    m_pOldWorkBitmap = nullptr;
    m_workBitmap.DeleteObject();
    m_lineBitmap.DeleteObject();
    m_bDrawingBitmap = FALSE;
}

void CCreditsCtrl::FillPage()
{
    int top = 0;
    for (int i = 0; i < m_lines.GetSize() && top < m_pictureSize.cy; ++i) {
        m_current = GetLineLook(m_lines[i]);
        m_bDrawingBitmap = FALSE;
        if (m_current.kind == bitmapLine)
            LoadLineBitmap();
        // The width may grow from line to line, but the lines stay centred because DrawingRect is
        // centred in the picture.
        m_nMaxWidth = std::max(m_nMaxWidth, std::min(MeasureLine(m_current), static_cast<int>(m_pictureSize.cx)));
        const CRect rest(0, top, m_pictureSize.cx, m_pictureSize.cy);
        if (m_bDrawingBitmap) {
            CDC bitmapDC;
            if (bitmapDC.CreateCompatibleDC(&m_memDC)) {
                CBitmap* old = bitmapDC.SelectObject(&m_lineBitmap);
                m_memDC.BitBlt((m_pictureSize.cx - m_nLineBitmapWidth) / 2, top, m_nLineBitmapWidth,
                               m_nLineBitmapHeight, &bitmapDC, 0, 0, SRCCOPY);
                bitmapDC.SelectObject(old);
            }
            top += m_nLineBitmapHeight;
        } else {
            DrawLineText(m_current, top, rest);
            top += m_current.height;
        }
    }
    m_bDrawingBitmap = FALSE;
    m_lineBitmap.DeleteObject();
}

void CCreditsCtrl::ShowPicture(CDC* dc)
{
    if (!m_memDC.GetSafeHdc())
        return;
    if (m_bkBitmap.GetSafeHandle())
        ShowOverBackground(dc);
    else
        dc->BitBlt(0, 0, m_pictureSize.cx, m_pictureSize.cy, &m_memDC, 0, 0, SRCCOPY);
}

// The background bitmap tiled from the parent's client origin, the key
// colour of the picture masked out, the text laid over it.
void CCreditsCtrl::ShowOverBackground(CDC* dc)
{
    const int w = m_pictureSize.cx, h = m_pictureSize.cy;
    CDC composeDC, tileDC, maskDC, textDC;
    CBitmap compose, mask, text;
    // If any of these objects cannot be made, the picture is shown plainly, without the background
    // bitmap.
    if (!composeDC.CreateCompatibleDC(&m_memDC) || !tileDC.CreateCompatibleDC(&m_memDC) ||
        !maskDC.CreateCompatibleDC(&m_memDC) || !textDC.CreateCompatibleDC(&m_memDC) ||
        !compose.CreateCompatibleBitmap(&m_memDC, w, h) || !mask.CreateBitmap(w, h, 1, 1, nullptr) ||
        !text.CreateCompatibleBitmap(&m_memDC, w, h)) {
        dc->BitBlt(0, 0, w, h, &m_memDC, 0, 0, SRCCOPY);
        return;
    }
    CBitmap* oldCompose = composeDC.SelectObject(&compose);
    CBitmap* oldTile = tileDC.SelectObject(&m_bkBitmap);
    CBitmap* oldMask = maskDC.SelectObject(&mask);
    CBitmap* oldText = textDC.SelectObject(&text);

    CRect inParent;
    GetWindowRect(&inParent);
    if (CWnd* parent = GetParent())
        parent->ScreenToClient(&inParent);
    const int tw = m_bkTileSize.cx, th = m_bkTileSize.cy;
    // The second modulo is for negative positions, since % keeps the sign. With tiles 50 wide, a
    // control at 130 and one at -20 both give x0 = -30, so the pattern lines up with the parent's.
    const int x0 = -(((inParent.left % tw) + tw) % tw), y0 = -(((inParent.top % th) + th) % th);
    for (int y = y0; y < h; y += th)
        for (int x = x0; x < w; x += tw)
            composeDC.BitBlt(x, y, tw, th, &tileDC, 0, 0, SRCCOPY);

    // White in the mask where the picture shows its key colour.
    const COLORREF oldBk = m_memDC.SetBkColor(TextBackgroundColor());
    // Copying colour to monochrome turns pixels equal to the source DC's background colour white
    // and the others black, hence the colour set just before.
    maskDC.BitBlt(0, 0, w, h, &m_memDC, 0, 0, SRCCOPY);
    m_memDC.SetBkColor(oldBk);
    // Monochrome sources take black for 0 and white for 1 here.
    composeDC.SetTextColor(RGB(0, 0, 0));
    composeDC.SetBkColor(RGB(255, 255, 255));
    // The AND keeps the tiles under white and blackens them where text will go.
    composeDC.BitBlt(0, 0, w, h, &maskDC, 0, 0, SRCAND);
    textDC.BitBlt(0, 0, w, h, &m_memDC, 0, 0, SRCCOPY);
    textDC.SetTextColor(RGB(0, 0, 0));
    textDC.SetBkColor(RGB(255, 255, 255));
    constexpr DWORD kDestAndNotSource = 0x00220326;
    // The reverse cut blackens the key-coloured pixels and keeps the text. At every pixel one side
    // is now black, so the OR below joins the two without mixing colours.
    textDC.BitBlt(0, 0, w, h, &maskDC, 0, 0, kDestAndNotSource);
    composeDC.BitBlt(0, 0, w, h, &textDC, 0, 0, SRCPAINT);
    dc->BitBlt(0, 0, w, h, &composeDC, 0, 0, SRCCOPY);

    // The bitmaps are destroyed before the DCs at the end of the function, so they must be
    // deselected here. m_bkBitmap must also be free to be selected at the next call.
    composeDC.SelectObject(oldCompose);
    tileDC.SelectObject(oldTile);
    maskDC.SelectObject(oldMask);
    textDC.SelectObject(oldText);
}
