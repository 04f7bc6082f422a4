/*
 * Owns a memory DC and the bitmap selected into it, so that tests draw through the DC and then
 * inspect the bitmap's image. Every query goes through At, which turns a Qt pixel into a COLORREF.
 * Ink, InkBox and Art compare against the background given at construction.
 */
#include "TestCanvas.h"

#include "platform/gdi/qt/qtgdi.h"

#include <algorithm>

TestCanvas::TestCanvas(int width, int height, COLORREF background)
    : m_width(width), m_height(height), m_background(background)
{
    m_dc = CreateCompatibleDC(nullptr);
    m_bitmap = CreateCompatibleBitmap(m_dc, width, height);
    m_old = SelectObject(m_dc, m_bitmap);
    Fill(background);
}

TestCanvas::~TestCanvas()
{
    // A bitmap can't be deleted while a DC has it selected, so the original one goes back first.
    SelectObject(m_dc, m_old);
    DeleteDC(m_dc);
    DeleteObject(m_bitmap);
}

COLORREF TestCanvas::At(int x, int y) const
{
    const QImage* img = BitmapImage(m_bitmap);
    // QRgb keeps red in the high byte and COLORREF in the low one, so the channels are repacked
    // rather than the value cast. The coordinates must lie inside the bitmap.
    const QRgb p = img->pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

void TestCanvas::Fill(COLORREF c)
{
    // Writes to the image directly, past the DC. m_background stays as it was, so after filling
    // with another colour every pixel counts as ink.
    const_cast<QImage*>(BitmapImage(m_bitmap))->fill(QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
}

Pixels TestCanvas::Ink() const
{
    Pixels out;
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            if (At(x, y) != m_background)
                out.insert({x, y});
    return out;
}

Pixels TestCanvas::PixelsOf(COLORREF c) const
{
    Pixels out;
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            if (At(x, y) == c)
                out.insert({x, y});
    return out;
}

bool TestCanvas::InkBox(int* l, int* t, int* r, int* b) const
{
    const Pixels ink = Ink();
    // Without ink the four outputs are left untouched.
    if (ink.empty())
        return false;
    *l = *t = 1 << 30;
    *r = *b = -(1 << 30);
    for (const auto& [x, y] : ink) {
        *l = std::min(*l, x);
        *r = std::max(*r, x);
        *t = std::min(*t, y);
        *b = std::max(*b, y);
    }
    return true;
}

std::string TestCanvas::Art() const
{
    std::string s = "\n";
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x)
            s += At(x, y) == m_background ? '.' : '#';
        s += '\n';
    }
    return s;
}
