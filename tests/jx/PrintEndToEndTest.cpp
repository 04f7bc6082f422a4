#include "JxFixture.h"

#include "jx/jx.h"
#include "platform/gdi/framework/CBrush.h"
#include "platform/gdi/framework/CDC.h"
#include "platform/gdi/qt/PrinterContext.h"

#include <QImage>

#include <cmath>
#include <cstring>

namespace {

// The caller's map: a blue block at (1700, 300)-(2000, 600) of the list,
// drawn for each page in the page's own coordinates.
const CRect kBlock(1700, 300, 2000, 600);

int DrawMap(void* userData, CDC* dc, int left, int top, int right, int bottom, int)
{
    ++*static_cast<int*>(userData);
    CRect shown;
    if (!::IntersectRect(&shown, &kBlock, CRect(left, top, right, bottom)))
        return 0;
    shown.OffsetRect(-left, -top);
    CBrush blue(RGB(0, 0, 255));
    CGdiObject* oldPen = dc->SelectStockObject(NULL_PEN);
    CBrush* oldBrush = dc->SelectObject(&blue);
    dc->Rectangle(&shown);
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
    return 0;
}

bool Is(const QImage& page, int x, int y, QRgb color) { return page.pixel(x, y) == color; }

bool HasColor(const QImage& page, QRgb color)
{
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (page.pixel(x, y) == color)
                return true;
    return false;
}

// The pixels of `rect` of the page that are not white.
int InkIn(const QImage& page, const QRect& rect)
{
    int ink = 0;
    const QRect r = rect.intersected(page.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ink += page.pixel(x, y) != qRgb(255, 255, 255);
    return ink;
}

}  // namespace

// A map, a line and a text over 3 x 2 pages, printed to the PDF printer
// and then to a printer whose pages can be looked at (A4 at 100 dots per
// inch, 254 units of margin: 100 pixels).
class PrintEndToEndTest : public JxFixture {
protected:
    void BuildList()
    {
        ASSERT_EQ(JX_BegingPrintList(TRUE), 0);
        ASSERT_EQ(JX_AddGisClass(0, 0, 0, 0, 4000, 3000, DrawMap, &m_mapCalls), 0);
        const LOGPEN red{PS_SOLID, {10, 10}, RGB(255, 0, 0)};
        const RECT ends{100, 1000, 3900, 1000};
        ASSERT_EQ(JX_AddLine(&ends, &red), 0);
        LOGFONT font{};
        font.lfHeight = -100;
        std::strcpy(font.lfFaceName, "Arial");
        m_textSize = JX_AddText("Tovrin", 1700, 1500, &font, 0x801);
        ASSERT_GT(m_textSize.cx, 0);
        ASSERT_EQ(JX_EndPrintList(), 0);
    }

    // Where a point of the list lands on page 2 (list x from 1593, y from 0).
    QPoint OnPage2(int x, int y) const
    {
        const double s = Engine().m_dFactorX;
        return QPoint(static_cast<int>(std::lround((x - 1593 + 254) * s)), static_cast<int>(std::lround((y + 254) * s)));
    }

    int m_mapCalls = 0;
    SIZE m_textSize{};
};

TEST_F(PrintEndToEndTest, ThePdfHoldsEveryPageOfTheLayout)
{
    BuildList();
    int across = 0;
    int down = 0;
    JX_GetPagesNumber(&across, &down);
    ASSERT_EQ(across, 3);
    ASSERT_EQ(down, 2);
    QueuePrintAnswer(IDOK);
    EXPECT_EQ(JX_DoPrint(), 1);
    EXPECT_EQ(PdfPageCount(PdfFile()), 6);
    EXPECT_EQ(m_mapCalls, 6) << "the map is drawn once for every printed page";
}

TEST_F(PrintEndToEndTest, ObjectsStandWhereTheLayoutPutsThem)
{
    BuildList();
    QueuePrintAnswer(IDOK, kImagePrinter, [](PRINTDLG& pd) { pd.Flags &= ~PD_PAGENUMS; });
    JX_DoPrint();
    const std::vector<QImage> pages = TakePrintedPages();
    ASSERT_EQ(pages.size(), 6u);
    const QImage& page = pages[1];
    const QRgb blue = qRgb(0, 0, 255);
    const QRgb red = qRgb(255, 0, 0);
    const QRgb white = qRgb(255, 255, 255);

    // The map's block, inside and just outside its corners.
    const QPoint topLeft = OnPage2(kBlock.left, kBlock.top);
    const QPoint bottomRight = OnPage2(kBlock.right, kBlock.bottom);
    EXPECT_TRUE(Is(page, topLeft.x() + 2, topLeft.y() + 2, blue));
    EXPECT_TRUE(Is(page, bottomRight.x() - 3, bottomRight.y() - 3, blue));
    EXPECT_TRUE(Is(page, topLeft.x() - 3, topLeft.y() - 3, white));
    EXPECT_TRUE(Is(page, bottomRight.x() + 3, bottomRight.y() + 3, white));
    // No other page shows it.
    for (int i : {0, 2, 3, 4, 5})
        EXPECT_FALSE(HasColor(pages[size_t(i)], blue)) << "page " << i + 1;

    // The line crosses the page at list y 1000.
    const QPoint on = OnPage2(2400, 1000);
    EXPECT_TRUE(Is(page, on.x(), on.y(), red));
    EXPECT_TRUE(Is(page, on.x(), on.y() - 5, white));
    EXPECT_TRUE(Is(page, on.x(), on.y() + 5, white));

    // The text lies in its box, not above it.
    const QPoint textTop = OnPage2(1700, 1500);
    const QPoint textBottom = OnPage2(1700 + m_textSize.cx, 1500 + m_textSize.cy);
    const QRect box(textTop, textBottom);
    EXPECT_GT(InkIn(page, box), 50);
    EXPECT_EQ(InkIn(page, QRect(box.left(), box.top() - box.height(), box.width(), box.height() - 2)), 0);
    EXPECT_EQ(InkIn(page, QRect(box.left(), box.bottom() + 3, box.width(), box.height())), 0);

    // Inside the frame, pages of the second row are blank: the line and the
    // text are on the first row.
    EXPECT_EQ(InkIn(pages[4], QRect(110, 110, 600, 940)), 0);
    EXPECT_TRUE(HasColor(pages[2], red)) << "the line reaches page 3";
}
