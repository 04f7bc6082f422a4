// Change Direction on a street of the delivered map of central Hanoi: the
// street stays drawn, in the colour of a minor street, with its arrows
// pointing the way the road graph now lets traffic go.
#include "HanoiWindowFixture.h"

#include "app/map/CTovrinDoc.h"
#include "app/shell/resource.h"

#include "routing/CTopoLayerProcessDoc.h"
#include "routing/CTopoLayerProcessView.h"

#include "engine/blocks/BlockLock.h"
#include "engine/records/records.h"

#include "platform/gdi/framework/CClientDC.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

struct ClientPoint {
    double x = 0.0;
    double y = 0.0;
};

class HanoiDirection : public HanoiWindow {
protected:
    // The first two-way street segment of the map drawn as a minor street
    // (as `look`) that runs straight for at least 100 m: its record.
    OBJECT_RECORD StraightTwoWayStreet(const LINE_STYLE& look)
    {
        CTopoLayerProcessDoc* streets = m_doc->GetTopologyLayer(2);
        BlockLock lines(&streets->m_blocks[BLOCK_LINES]);
        BlockLock vertices(&streets->m_blocks[BLOCK_LINE_VERTICES]);
        for (int i = 0; i < streets->GetLineCount(); ++i) {
            const OBJECT_RECORD& line = lines.As<OBJECT_RECORD>()[i];
            const auto* v = reinterpret_cast<const GRAPHIC_VERTEX*>(vertices.Data() + line.dwOffset);
            OBJECT_STYLE style;
            if (streets->GetObjectStyle(&style, line.dwId) < 0 || style.line.nPenStyle != 0 ||
                style.line.crColor != look.crColor || style.line.nWidth != look.nWidth)
                continue;
            if (line.dwCount == 2 && (line.wDirection & 3) == 3 && std::hypot(v[1].x - v[0].x, v[1].y - v[0].y) > 100.0) {
                m_from = {v[0].x, v[0].y};
                m_to = {v[1].x, v[1].y};
                return line;
            }
        }
        ADD_FAILURE() << "no straight two-way street";
        return OBJECT_RECORD();
    }

    CTopoLayerProcessView& View() { return *dynamic_cast<CTopoLayerProcessView*>(MapView()); }

    ClientPoint ToClient(const ClientPoint& map)
    {
        return {(map.x - View().m_rcWorld.left) * View().m_dScale, (map.y - View().m_rcWorld.top) * View().m_dScale};
    }

    void Click(const ClientPoint& p)
    {
        const LPARAM at = MAKELPARAM(static_cast<int>(p.x), static_cast<int>(p.y));
        MapView()->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        MapView()->SendMessage(WM_LBUTTONUP, 0, at);
    }

    // How the street looks between its ends: the share of the points on its
    // path in its colour (or beside it, by a pixel), and which way its arrowheads point (positive along
    // its vertices, negative against them, near 0 without arrows). Walking
    // along an arrow from its base to its tip, the street is wide at once
    // and narrows gradually; the cubes of the changes of its width weigh
    // the sudden widening over the gradual narrowing.
    struct Look {
        double onPath = 0.0;
        double arrows = 0.0;
    };
    Look LookOfStreet(COLORREF colour)
    {
        MapView()->UpdateWindow();
        CClientDC dc(MapView());
        const ClientPoint a = ToClient(m_from), b = ToClient(m_to);
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        const double ux = (b.x - a.x) / length, uy = (b.y - a.y) / length;
        auto isStreet = [&](double x, double y) {
            const COLORREF c = dc.GetPixel(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
            return std::abs(GetRValue(c) - GetRValue(colour)) + std::abs(GetGValue(c) - GetGValue(colour)) +
                       std::abs(GetBValue(c) - GetBValue(colour)) <
                   40;
        };
        Look look;
        int samples = 0, hits = 0;
        double lastWidth = -1.0;
        for (double t = 0.1 * length; t < 0.9 * length; t += 0.5) {
            const double x = a.x + ux * t, y = a.y + uy * t;
            ++samples;
            // The pattern is stamped from whole pixels: the line may stand a
            // pixel off its exact path.
            hits += isStreet(x, y) || isStreet(x - uy, y + ux) || isStreet(x + uy, y - ux);
            double width = 0.0;
            for (int d = -8; d <= 8; ++d)
                width += isStreet(x - uy * d, y + ux * d);
            if (lastWidth >= 0.0)
                look.arrows += std::pow(width - lastWidth, 3.0);
            lastWidth = width;
        }
        look.onPath = static_cast<double>(hits) / samples;
        return look;
    }

    ClientPoint m_from, m_to;
};

TEST_F(HanoiDirection, AChangedStreetStaysDrawnWithArrowsOfItsNewDirection)
{
    OpenHanoi();
    CTopoLayerProcessDoc* streets = m_doc->GetTopologyLayer(2);
    LINE_STYLE normal, closed, oneWay;
    streets->GetRouteStyles(&normal, &closed, &oneWay);
    const OBJECT_RECORD street = StraightTwoWayStreet(oneWay);
    // The street alone: no walkways below it, no names or places over it.
    m_doc->SetLayerVisible(1, FALSE);
    m_doc->SetLayerVisible(3, FALSE);
    m_doc->SetLayerVisible(4, FALSE);
    View().ZoomToRect(std::min(m_from.x, m_to.x), std::min(m_from.y, m_to.y), std::max(m_from.x, m_to.x),
                      std::max(m_from.y, m_to.y));
    const Look before = LookOfStreet(oneWay.crColor);
    EXPECT_GT(before.onPath, 0.9) << "a minor street, in the colour one-way streets take";
    EXPECT_LT(std::fabs(before.arrows), 50.0);

    // Change Direction works on the road graph: the user makes the streets
    // the current layer first.
    m_doc->SetCurrentLayer(2);
    Command(ID_CHANGE_DIRECTION);
    const ClientPoint middle = ToClient({(m_from.x + m_to.x) / 2, (m_from.y + m_to.y) / 2});
    const struct {
        WORD direction;
        int arrows;   // +1 along the vertices, -1 against them
    } steps[] = {{DIR_FORWARD, 1}, {DIR_BACKWARD, -1}};
    for (const auto& step : steps) {
        Click(middle);
        OBJECT_RECORD record;
        ASSERT_GE(streets->FindIndexRecordById(&record, street.dwId), 0);
        ASSERT_EQ(record.wDirection & 3, step.direction);
        const Look after = LookOfStreet(oneWay.crColor);
        EXPECT_GT(after.onPath, 0.85) << step.direction;
        EXPECT_GT(after.arrows * step.arrows, 200.0) << step.direction;
    }
}

} // namespace
