/*
 * Measures, places and draws text of several lines. ComputeExtent measures the lines on the
 * engine's printer DC and builds the box from the anchor; Draw then aligns the lines inside that
 * box, so a change of text, font or anchor needs a new extent before drawing. LayoutInRect works
 * the other way: it rewrites the text with line breaks and sets only the size, which a later
 * ComputeExtent replaces.
 */
#include "jx/CJXTextObj.h"

#include "jx/CPrintEngine.h"
#include "jx/CStringPropDlg.h"
#include "jx/printtext.h"
#include "platform/gdi/framework/CDC.h"
#include "platform/gdi/framework/CFont.h"

#include <algorithm>
#include <cstring>

namespace {

// The values used here share the bit 0x800, so every bit has to match; a plain `flags & value`
// would be true for all of them as soon as one is given.
bool HasFlags(UINT flags, UINT value) { return (flags & value) == value; }

// The engine's printer DC, which texts are measured on; nullptr when there
// is none.
CDC* MeasuringDC()
{
    CPrintEngine* engine = CPrintEngine::GetEngine();
    if (!engine || !engine->m_dcPrinter.GetSafeHdc())
        return nullptr;
    return &engine->m_dcPrinter;
}

}  // namespace

CJXTextObj::CJXTextObj(LPCSTR text, int x, int y, const LOGFONT* font, const COLORREF* color, UINT flags)
{
    m_nType = JX_OBJ_TEXT;
    if (font) {
        m_logFont = *font;
    } else {
        m_logFont.lfHeight = -13;
        std::strcpy(m_logFont.lfFaceName, "Arial");
    }
    m_crText = color ? *color : 0;
    m_strText = text ? text : "";
    m_rect = CRect(x, y, x, y);
    m_ptAnchor = CPoint(x, y);

    // The first match wins: 0x806 holds both 0x802 and 0x804 and gives centred lines.
    if (HasFlags(flags, 0x801))
        m_nAlign = alignLeft;
    else if (HasFlags(flags, 0x802))
        m_nAlign = alignCenter;
    else if (HasFlags(flags, 0x804))
        m_nAlign = alignRight;
    // 0x808 overrules 0x810, so 0x818 anchors at the top.
    m_bBottom = HasFlags(flags, 0x810) && !HasFlags(flags, 0x808);
    m_bCenterBlock = HasFlags(flags, 0x820);
    m_bStoredFlag = HasFlags(flags, 0x840);
    // Turned text is laid out from its anchor only.
    if (m_logFont.lfEscapement != 0) {
        m_nAlign = alignLeft;
        m_bBottom = FALSE;
    }
    ComputeExtent();
}

std::vector<CSize> CJXTextObj::MeasureLines(CDC* pDC, const std::vector<CString>& lines) const
{
    std::vector<CSize> sizes;
    const int saved = pDC->SaveDC();
    CFont font;
    font.CreateFontIndirect(&m_logFont);
    pDC->SelectObject(&font);
    for (const CString& line : lines)
        sizes.push_back(pDC->GetTextExtent(line));
    // Restoring also takes the font out of the DC before `font` is destroyed.
    pDC->RestoreDC(saved);
    return sizes;
}

CSize CJXTextObj::ComputeExtent()
{
    int w = 0;
    int h = 0;
    // Without a printer DC the width and height stay 0 and the box shrinks to the anchor point.
    if (CDC* dc = MeasuringDC()) {
        for (const CSize& s : MeasureLines(dc, SplitTextLines(m_strText))) {
            w = MaxByValue(w, s.cx);
            h += s.cy;
        }
    }
    const int x = m_ptAnchor.x;
    const int y = m_ptAnchor.y;
    // For an anchor at x 500 and a width of 120 the box runs from 380 to 500 when right-aligned,
    // from 440 to 560 as a centred block, and otherwise from 500 to 620. Right alignment comes
    // first, so a centred block has no effect with it.
    if (m_nAlign == alignRight) {
        m_rect.right = x;
        m_rect.left = x - w;
    } else {
        m_rect.left = m_bCenterBlock ? x - w / 2 : x;
        m_rect.right = m_rect.left + w;
    }
    if (m_bBottom) {
        m_rect.bottom = y;
        m_rect.top = y - h;
    } else {
        m_rect.top = y;
        m_rect.bottom = y + h;
    }
    return CJXObj::ComputeExtent();
}

void CJXTextObj::Draw(CDC* pDC)
{
    const std::vector<CString> lines = SplitTextLines(m_strText);
    const int saved = pDC->SaveDC();
    CFont font;
    font.CreateFontIndirect(&m_logFont);
    pDC->SelectObject(&font);
    pDC->SetTextColor(m_crText);
    pDC->SetBkMode(TRANSPARENT);
    // TextOut then takes y as the bottom of the line, which the loop below relies on.
    pDC->SetTextAlign(TA_BOTTOM | TA_LEFT);
    const int x0 = MinByValue(m_rect.left, m_rect.right);
    const int width = m_rect.right - m_rect.left;
    int y = MinByValue(m_rect.top, m_rect.bottom);
    for (const CString& line : lines) {
        const CSize size = pDC->GetTextExtent(line);
        int x = x0;
        if (m_nAlign == alignCenter)
            x = x0 + (width - size.cx) / 2;
        else if (m_nAlign == alignRight)
            x = x0 + width - size.cx;
        // Each line fills its own height of the box, from the top down: its
        // bottom is the running y after its height.
        y += size.cy;
        pDC->TextOut(x, y, line);
    }
    pDC->RestoreDC(saved);
}

void CJXTextObj::EditProperties()
{
    CStringPropDlg dlg(this, CWnd::GetActiveWindow());
    dlg.DoModal();
    ComputeExtent();
}

void CJXTextObj::MoveBoxTo(int left, int top)
{
    // A box at left 380 with its anchor at 500, moved to 400, shifts both by 20, so the anchor
    // becomes 520 and the alignment holds.
    const CPoint by(left - m_rect.left, top - m_rect.top);
    m_ptAnchor += by;
    m_rect.OffsetRect(by);
}

void CJXTextObj::LayoutInRect(CDC* pDC, int left, int right)
{
    if (!pDC || !pDC->m_hDC || !pDC->m_hAttribDC)
        return;
    const int width = right - left;
    CStringArray words;
    const int count = SplitTextWords(m_strText, words);
    const int saved = pDC->SaveDC();
    CFont font;
    font.CreateFontIndirect(&m_logFont);
    pDC->SelectObject(&font);
    const CSize whole = pDC->GetTextExtent(m_strText);
    // A text that fits, or one of spaces only, stays as it is.
    if (width >= whole.cx + 3 || count == 0) {
        // The margin of 3 counts: a text 97 wide is left alone from a width of 100 up.
        m_size = CSize(MinByValue(width, whole.cx), whole.cy);
        pDC->RestoreDC(saved);
        return;
    }
    // The two strings differ by four spaces, so extents of 90 and 70 give a space of 20 / 4 = 5.
    const int space = (pDC->GetTextExtent("A B C I K").cx - pDC->GetTextExtent("ABCIK").cx) / 4;
    CString text = words[0];
    const CSize first = pDC->GetTextExtent(words[0]);
    int lineWidth = first.cx;
    int widest = first.cx;
    int height = first.cy;
    // Starts at 0 because the first word's height is already in `height`. Each break adds the
    // tallest word since the break before, including the word that opens the new line.
    int tallest = 0;
    for (int i = 1; i < count; ++i) {
        const CSize word = pDC->GetTextExtent(words[i]);
        tallest = MaxByValue(tallest, word.cy);
        if (lineWidth + word.cx < width) {
            text += " ";
            lineWidth = lineWidth + space + word.cx;
        } else {
            text += "\r\n";
            height += tallest;
            tallest = 0;
            lineWidth = word.cx;
        }
        text += words[i];
        widest = std::max(widest, lineWidth);
    }
    m_strText = text;
    // The width is capped because a single word wider than the column is not split.
    m_size = CSize(std::min(width, widest), height);
    pDC->RestoreDC(saved);
}
