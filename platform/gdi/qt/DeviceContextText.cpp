// The device context's text: the realised font, output, measuring, metrics
// and laid-out text in a rectangle.

#include "platform/gdi/qt/DeviceContext.h"

#include "platform/gdi/qt/GdiFont.h"
#include "platform/gdi/qt/TextStamp.h"
#include "platform/gdi/qt/dcconversions.h"
#include "platform/gdi/qt/textencoding.h"
#include "platform/gdi/winapi/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

// ---------------------------------------------------------------------------
// Text

const RealizedFont& DeviceContext::Font()
{
    // An estimate made before Qt's fonts could be had is replaced once they can.
    if (!m_font || (m_font->IsEstimate() && FontsAvailable())) {
        // The realised font is kept in m_font, so the mapping in force at this point fixes its
        // size; later calls return it as it is.
        const LOGFONT& lf = m_st.font->m_log;
        int h = 0;
        if (lf.lfHeight != 0) {
            // The magnitude is converted and the sign restored, because a negative height asks for
            // character height and a positive one for cell height. INT32_MIN has no positive
            // counterpart, so it is replaced before std::abs. The minimum of 1 keeps a tiny font
            // from becoming 0, which stands for an unspecified height.
            const int d = std::max(1, DeviceDistanceY(lf.lfHeight == INT32_MIN ? INT32_MAX : std::abs(lf.lfHeight)));
            h = lf.lfHeight < 0 ? -d : d;
        }
        const int w = lf.lfWidth != 0 ? std::max(1, DeviceDistanceX(std::abs(lf.lfWidth))) : 0;
        m_font = &m_st.font->Realize(h, w);
    }
    return *m_font;
}

// Draws one decoded string at a device position, for both ExtTextOut and DrawText. The offset (hx,
// vy) is the start of the baseline relative to ref before rotation; the path, the background cell
// and the glyphs all use it, so they stay aligned.
void DeviceContext::DrawTextDev(POINT ref, const QString& text, const RealizedFont& rf, const QRect* clip,
                                bool opaqueRect, const INT* dx, int length)
{
    const UINT align = m_st.textAlign;
    double width = rf.Advance(text);
    std::vector<double> offsets;
    if (dx) {
        // Caller-given advances (logical) replace the font's for each character.
        width = 0;
        for (int i = 0; i < length && i < text.size(); ++i) {
            // Each offset is the sum of the advances before it: with advances of 5, -2 and 4
            // device units the characters start at 0, 5 and 3, and the width is 7.
            offsets.push_back(width);
            width += dx[i] < 0 ? -DeviceDistanceX(-dx[i]) : DeviceDistanceX(dx[i]);
        }
    }
    const int w = static_cast<int>(std::lround(width)) + DeviceDistanceX(m_st.charExtra) * std::max(0, length);
    double hx = 0;
    // TA_CENTER contains the bit of TA_RIGHT, so it has to be compared as a whole and tested
    // first. TA_BASELINE and TA_BOTTOM overlap in the same way below.
    if ((align & TA_CENTER) == TA_CENTER)
        hx = -w / 2;
    else if (align & TA_RIGHT)
        hx = -w;
    // By default ref is the top of the cell, so the baseline lies one ascent below it.
    double vy = rf.ascent;
    if ((align & TA_BASELINE) == TA_BASELINE)
        vy = 0;
    else if (align & TA_BOTTOM)
        vy = -rf.descent;
    // lfEscapement is in tenths of a degree, counter-clockwise: 900 is 90 degrees. Qt turns
    // clockwise on a surface whose y axis points down, hence the negated angle in the transforms.
    const double angle = m_st.font->m_log.lfEscapement / 10.0;

    // While a path is being recorded the glyph outlines are added to it and nothing is painted,
    // not even the background cell.
    if (InPath()) {
        if (rf.IsEstimate())
            return;
        QPainterPath glyphs;
        glyphs.addText(QPointF(hx, vy), rf.font, text);
        QTransform tr;
        tr.translate(ref.x - 0.5, ref.y - 0.5);
        tr.rotate(-angle);
        m_path.addPath(tr.map(glyphs));
        return;
    }

    QTransform tr;
    tr.translate(ref.x, ref.y);
    tr.rotate(-angle);
    if (opaqueRect && w > 0) {
        // The text's cell, turned with the text, in the background colour.
        const QPolygonF cell = tr.map(QPolygonF(QRectF(hx, vy - rf.ascent, w, rf.Height())));
        if (Raster()) {
            Paint bk;
            bk.type = Paint::Solid;
            bk.fore = ToPixel(m_st.bkColor);
            m_scan.Clear();
            // Upright text fills a plain rectangle; turned text is scan-converted from the corners
            // of its cell.
            if (angle == 0) {
                FillDeviceRect(QRect(static_cast<int>(ref.x + hx), static_cast<int>(ref.y + vy - rf.ascent), w,
                                     rf.Height()),
                               bk);
            } else {
                double xy[8];
                // A QPolygonF made from a rectangle repeats the first corner as a fifth point; the
                // ring takes only the four distinct ones.
                for (int i = 0; i < 4; ++i) {
                    xy[2 * i] = cell[i].x();
                    xy[2 * i + 1] = cell[i].y();
                }
                m_scan.AddRingF(xy, 4);
                FillScan(false, bk);
            }
        } else if (QPainter* p = Painter()) {
            p->setPen(Qt::NoPen);
            p->setBrush(ToQColor(m_st.bkColor));
            p->drawPolygon(cell);
        }
    }
    // The background is already painted here, so an estimated font still shows its cell though no
    // glyphs are drawn.
    if (text.isEmpty() || rf.IsEstimate())
        return;
    QPainter* p = Painter();
    if (!p)
        return;
    // The clip, transform, font and pen set below last for this call only; each way out from here
    // has to restore the painter.
    p->save();
    if (clip)
        p->setClipRect(*clip, Qt::IntersectClip);
    const double room = rf.Height() / 4.0 + 2.0;
    // More than the pixels the text can reach, without laying it out: its
    // cell with a line's height and the room on every side, its bounds
    // turned at most twice its area.
    const double line = rf.Height() + room;
    const double bound = 2.0 * std::abs(tr.determinant()) * (w + 2.0 * line) * (rf.Height() + 2.0 * line);
    // The stamp is tried only for evenly advanced text on a pixel surface, and the cheap bound is
    // checked before the ink rectangle is measured.
    if (!dx && m_st.charExtra == 0 && Raster() && TextStamp::MayPay(bound)) {
        // The pixels the text can reach: its cell and its ink, with room
        // for what a font's outlines put beyond them.
        const QRectF cell(hx, vy - rf.ascent, w, rf.Height());
        const QRectF reach = (cell | rf.metrics->boundingRect(text).translated(hx, vy)).adjusted(-room, -room, room, room);
        TextStamp::Text stamp{text, rf.font, ToQColor(m_st.textColor), angle, QPointF(hx, vy),
                              QPoint(ref.x, ref.y), tr.mapRect(reach).toAlignedRect(),
                              clip ? (m_clipBounds & *clip) : m_clipBounds};
        // The stamp carries its own angle, origin and clip, so it is drawn before the painter gets
        // the text's transform. If it declines, the ordinary drawing below takes over.
        if (TextStamp::Shared().Draw(*p, stamp)) {
            p->restore();
            return;
        }
    }
    // Combined with the painter's present transform, not replacing it. From here on, positions are
    // relative to ref and along the turned baseline.
    p->setTransform(tr, true);
    p->setFont(rf.font);
    p->setPen(ToQColor(m_st.textColor));
    if (dx) {
        for (int i = 0; i < static_cast<int>(offsets.size()); ++i)
            p->drawText(QPointF(hx + offsets[std::size_t(i)], vy), QString(text[i]));
    } else if (m_st.charExtra != 0) {
        const int extra = DeviceDistanceX(m_st.charExtra);
        double xx = hx;
        for (const QChar ch : text) {
            p->drawText(QPointF(xx, vy), QString(ch));
            // Characters are placed one at a time, since the extra space has to be added after
            // each one.
            xx += rf.metrics->horizontalAdvance(ch) + extra;
        }
    } else {
        p->drawText(QPointF(hx, vy), text);
    }
    p->restore();
}

bool DeviceContext::TextOut(int x, int y, const char* text, int length)
{
    return ExtTextOut(x, y, 0, nullptr, text, length, nullptr);
}

bool DeviceContext::ExtTextOut(int x, int y, UINT options, const RECT* rect, const char* text, int length,
                               const INT* dx)
{
    if (length < 0 || (length > 0 && !text))
        return false;
    const bool updateCp = (m_st.textAlign & TA_UPDATECP) != 0;
    // With TA_UPDATECP the text starts at the current position, and x and y are ignored.
    const POINT ref = updateCp ? ToDevice(m_st.pos.x, m_st.pos.y) : ToDevice(x, y);
    QRect box;
    if (rect) {
        box = DeviceRect(*this, *rect);
        // The rectangle is filled before the length is tested, so a call without text can serve as
        // a plain fill.
        if ((options & ETO_OPAQUE) && !InPath()) {
            Paint bk;
            bk.type = Paint::Solid;
            bk.fore = ToPixel(m_st.bkColor);
            if (Raster())
                FillDeviceRect(box, bk);
            else if (QPainter* p = Painter())
                p->fillRect(box, ToQColor(m_st.bkColor));
        }
    }
    // A fill without text (FillSolidRect) needs no font.
    if (length == 0)
        return true;
    const RealizedFont& rf = Font();
    const QString s = DecodeText(text, length, rf.encoding);
    const bool clip = rect && (options & ETO_CLIPPED);
    // An opaque rectangle has already laid down the background, so the text's own cell is then
    // left out.
    DrawTextDev(ref, s, rf, clip ? &box : nullptr, m_st.bkMode == OPAQUE && !(rect && (options & ETO_OPAQUE)), dx,
                length);
    if (updateCp) {
        const int w = static_cast<int>(std::lround(rf.Advance(s)));
        const int lw = LogicalDistanceX(w);
        // Centred text leaves the current position alone; right-aligned text moves it back by the
        // width, and other text moves it forward.
        if ((m_st.textAlign & TA_CENTER) == TA_CENTER) {
        } else if (m_st.textAlign & TA_RIGHT) {
            m_st.pos.x -= lw;
        } else {
            m_st.pos.x += lw;
        }
    }
    return true;
}

SIZE DeviceContext::TextExtent(const char* text, int length)
{
    const RealizedFont& rf = Font();
    const QString s = DecodeText(text, length, rf.encoding);
    // The same sum as in DrawTextDev without given advances, so the measured width matches the
    // cell that is drawn.
    const int w = static_cast<int>(std::lround(rf.Advance(s))) + DeviceDistanceX(m_st.charExtra) * std::max(0, length);
    return {LogicalDistanceX(w), LogicalDistanceY(rf.Height())};
}

void DeviceContext::TextMetrics(TEXTMETRIC* tm)
{
    const RealizedFont& rf = Font();
    const LOGFONT& lf = m_st.font->m_log;
    *tm = TEXTMETRIC{};
    tm->tmAscent = LogicalDistanceY(rf.ascent);
    tm->tmDescent = LogicalDistanceY(rf.descent);
    // Added up from the converted parts, so height equals ascent plus descent even after rounding.
    tm->tmHeight = tm->tmAscent + tm->tmDescent;
    tm->tmInternalLeading = LogicalDistanceY(rf.internalLeading);
    tm->tmExternalLeading = LogicalDistanceY(rf.externalLeading);
    tm->tmAveCharWidth = LogicalDistanceX(rf.aveCharWidth);
    tm->tmMaxCharWidth = LogicalDistanceX(rf.maxCharWidth);
    tm->tmWeight = lf.lfWeight <= 0 ? FW_NORMAL : lf.lfWeight;
    tm->tmDigitizedAspectX = m_caps.dpiX;
    tm->tmDigitizedAspectY = m_caps.dpiY;
    tm->tmFirstChar = 0x20;
    tm->tmLastChar = 0xFF;
    tm->tmDefaultChar = 0x1F;
    tm->tmBreakChar = 0x20;
    tm->tmItalic = lf.lfItalic ? 1 : 0;
    tm->tmUnderlined = lf.lfUnderline ? 1 : 0;
    tm->tmStruckOut = lf.lfStrikeOut ? 1 : 0;
    const BYTE family = lf.lfPitchAndFamily & 0xF0;
    // TMPF_FIXED_PITCH means the opposite of its name: the bit is set for fonts of variable pitch.
    tm->tmPitchAndFamily =
        static_cast<BYTE>(family | TMPF_TRUETYPE | TMPF_VECTOR | (rf.fixedPitch ? 0 : TMPF_FIXED_PITCH));
    tm->tmCharSet = lf.lfCharSet;
}

// Lays the text out in device units, then either measures it for DT_CALCRECT or draws it run by
// run through DrawTextDev. The result is the text's height in logical units.
int DeviceContext::DrawText(const char* text, int length, RECT* rect, UINT format)
{
    if (!text || !rect)
        return 0;
    if (length < 0)
        length = static_cast<int>(std::strlen(text));
    const RealizedFont& rf = Font();
    const QRect box = DeviceRect(*this, *rect);
    const POINT topLeft = ToDevice(rect->left, rect->top);
    // The smaller of the two mapped corners is taken, so the layout starts at the top left even
    // where the mapping reverses an axis.
    const int left = std::min(topLeft.x, ToDevice(rect->right, rect->bottom).x);
    const int top = std::min(topLeft.y, ToDevice(rect->right, rect->bottom).y);
    const int boxWidth = std::max(0, box.width());
    // With DT_TABSTOP the second byte of format holds the tab width in characters: 0x1080 gives
    // 16. A count of 0 is raised to 1, and without the flag it is 8.
    const int tabChars = (format & DT_TABSTOP) ? std::max(1, int((format >> 8) & 0xFF)) : 8;
    const TextEncoding enc = rf.encoding;
    // Layout measures through the same decoding and advances that drawing uses, so line breaks
    // agree with what appears.
    const auto measure = [&](const char* s, int n) {
        return static_cast<int>(std::lround(rf.Advance(DecodeText(s, n, enc))));
    };
    const std::vector<TextLayout::Line> lines =
        TextLayout::Layout(text, length, format, boxWidth, tabChars * std::max(1, rf.aveCharWidth), measure);
    const int lineHeight = rf.Height() + ((format & DT_EXTERNALLEADING) ? rf.externalLeading : 0);
    const int total = lineHeight * static_cast<int>(lines.size());
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const TextLayout::Line& l : lines)
            widest = std::max(widest, l.width);
        const POINT br = ToLogical(left + widest, top + (lines.empty() ? 0 : total));
        const POINT tl = ToLogical(left, top);
        // Only the right and bottom edges change. With one device unit per logical unit, two lines
        // of 15 whose widest is 80 give right = left + 80 and bottom = top + 30; nothing is drawn.
        rect->right = rect->left + (br.x - tl.x);
        rect->bottom = rect->top + (br.y - tl.y);
        return LogicalDistanceY(total);
    }
    int y = top;
    // Vertical placement applies to single lines only. A line of 16 in a box of 40 starts 12 below
    // the top when centred; a line taller than the box starts above it.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            y = top + (box.height() - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            y = top + box.height() - lineHeight;
    }
    const UINT savedAlign = m_st.textAlign;
    // DrawTextDev reads the alignment from the state, but the positions below are already top left
    // corners. The caller's alignment is put back after the loop.
    m_st.textAlign = TA_LEFT | TA_TOP;
    const bool opaque = m_st.bkMode == OPAQUE;
    const QRect* clip = (format & DT_NOCLIP) ? nullptr : &box;
    for (const TextLayout::Line& line : lines) {
        int x = left;
        if (format & DT_CENTER)
            x = left + (boxWidth - line.width) / 2;
        else if (format & DT_RIGHT)
            x = left + boxWidth - line.width;
        for (const TextLayout::Run& run : line.runs)
            DrawTextDev({x + run.x, y}, DecodeText(run.text.data(), int(run.text.size()), enc), rf, clip, opaque,
                        nullptr, int(run.text.size()));
        if (line.underlineX >= 0 && line.underlineWidth > 0 && Raster()) {
            Paint ink;
            ink.type = Paint::Solid;
            ink.fore = ToPixel(m_st.textColor);
            const int uy = y + rf.ascent + 1;
            // FillSpan is not given the box, so the underline's row is checked against it here.
            if (!clip || (uy >= box.top() && uy <= box.bottom()))
                FillSpan(uy, x + line.underlineX, x + line.underlineX + line.underlineWidth, ink);
        }
        y += lineHeight;
    }
    m_st.textAlign = savedAlign;
    return LogicalDistanceY(total);
}
