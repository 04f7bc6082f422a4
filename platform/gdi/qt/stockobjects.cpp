/*
 * Creates the stock brushes, pens and fonts on first request and keeps them in a static table, so
 * repeated requests for an index return the same handle. Each is marked as stock before it is
 * handed out. The stock bitmap is kept apart, since it is reached through its own function and not
 * by index.
 */
#include "platform/gdi/winapi/stockobjects.h"

#include "platform/gdi/qt/GdiBitmap.h"
#include "platform/gdi/qt/GdiBrush.h"
#include "platform/gdi/qt/GdiFont.h"
#include "platform/gdi/winapi/GdiPen.h"

#include <cstring>

namespace {

// Size of the table and upper bound of the index check; a stock object with a higher index needs
// this raised as well as a case in MakeStock.
constexpr int kStockCount = 18;

HGDIOBJ__* MakeBrush(UINT style, COLORREF color)
{
    auto* b = new GdiBrush;
    b->m_style = style;
    b->m_color = color;
    return b;
}

HGDIOBJ__* MakePen(int style, COLORREF color)
{
    LOGPEN lp{static_cast<UINT>(style), {0, 0}, color};
    return new GdiPen(lp);
}

HGDIOBJ__* MakeFont(LONG height, LONG weight, BYTE pitchAndFamily, const char* face)
{
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfPitchAndFamily = pitchAndFamily;
    // The structure was zeroed and the last byte is never written, so the face name stays
    // terminated even when cut.
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return new GdiFont(lf);
}

HGDIOBJ__* MakeStock(int index)
{
    switch (index) {
    case WHITE_BRUSH: return MakeBrush(BS_SOLID, RGB(255, 255, 255));
    case LTGRAY_BRUSH: return MakeBrush(BS_SOLID, RGB(192, 192, 192));
    case GRAY_BRUSH: return MakeBrush(BS_SOLID, RGB(128, 128, 128));
    case DKGRAY_BRUSH: return MakeBrush(BS_SOLID, RGB(64, 64, 64));
    case BLACK_BRUSH: return MakeBrush(BS_SOLID, RGB(0, 0, 0));
    case NULL_BRUSH: return MakeBrush(BS_NULL, 0);
    case WHITE_PEN: return MakePen(PS_SOLID, RGB(255, 255, 255));
    case BLACK_PEN: return MakePen(PS_SOLID, RGB(0, 0, 0));
    case NULL_PEN: return MakePen(PS_NULL, 0);
    case OEM_FIXED_FONT: return MakeFont(12, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Terminal");
    case ANSI_FIXED_FONT: return MakeFont(12, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Courier");
    case ANSI_VAR_FONT: return MakeFont(12, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
    case SYSTEM_FONT: return MakeFont(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "System");
    case DEVICE_DEFAULT_FONT: return MakeFont(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "System");
    case SYSTEM_FIXED_FONT: return MakeFont(15, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Fixedsys");
    case DEFAULT_GUI_FONT: return MakeFont(-11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Shell Dlg");
    default: return nullptr;
    }
}

}  // namespace

// Returns nullptr for an index outside the table and for one inside it that has no case in
// MakeStock.
HGDIOBJ StockGdiObject(int index)
{
    static HGDIOBJ__* stock[kStockCount] = {};
    if (index < 0 || index >= kStockCount)
        return nullptr;
    if (!stock[index]) {
        stock[index] = MakeStock(index);
        if (stock[index])
            stock[index]->MarkStock();
    }
    return stock[index];
}

GdiBitmap* StockBitmap()
{
    static GdiBitmap* bitmap = [] {
        auto* b = new GdiBitmap;
        b->m_image = QImage(1, 1, QImage::Format_RGB32);
        b->m_image.fill(0xFF000000u);
        // The object counts as monochrome although its one black pixel is stored as RGB32, the
        // format used for other bitmap images.
        b->m_bitsPixel = 1;
        b->MarkStock();
        return b;
    }();
    return bitmap;
}
