#include "jx/CScaledDC.h"

#include "tests/support/RecordingDC.h"

#include <gtest/gtest.h>

namespace {

// A scaled DC on a memory DC's surface, for one test.
class ScaledOnMemory {
public:
    ScaledOnMemory() { m_scaled.Attach(m_memory.m_hDC); }
    ~ScaledOnMemory() { m_scaled.Detach(); }
    RecordingDC m_memory;
    CScaledDC m_scaled;
};

}  // namespace

TEST(CScaledDCTest, TheScaleIsTheSmallerRatioOfViewportToWindow)
{
    struct Row {
        const char* name;
        CSize window;
        CSize viewport;
        double scale;
    };
    for (const Row& r : {Row{"an A4 page in a 210-pixel cell", {2100, 2970}, {210, 297}, 0.1},
                         Row{"narrow cell", {2100, 2970}, {105, 297}, 0.05},
                         Row{"short cell", {2100, 2970}, {420, 297}, 0.1},
                         Row{"enlarged", {100, 100}, {250, 300}, 2.5}}) {
        ScaledOnMemory dc;
        EXPECT_EQ(dc.m_scaled.GetScale(), 1.0) << r.name;
        dc.m_scaled.SetMapMode(MM_ISOTROPIC);
        dc.m_scaled.SetWindowExt(r.window.cx, r.window.cy);
        dc.m_scaled.SetViewportExt(r.viewport.cx, r.viewport.cy);
        EXPECT_DOUBLE_EQ(dc.m_scaled.GetScale(), r.scale) << r.name;
    }
}

TEST(CScaledDCTest, OriginsAreScaledRoundedAndMovedByTheBase)
{
    ScaledOnMemory dc;
    dc.m_scaled.SetMapMode(MM_ISOTROPIC);
    dc.m_scaled.SetWindowExt(2100, 2970);
    dc.m_scaled.SetViewportExt(210, 297);
    dc.m_scaled.SetBaseViewportOrg(8, 40);
    EXPECT_EQ(dc.m_scaled.GetViewportOrg(), CPoint(8, 40)) << "the base origin itself is not scaled";

    struct Row {
        CPoint list;
        CPoint device;
    };
    // trunc(v * 0.1 + 0.5): -1603 gives trunc(-159.8) = -159; 1605 gives 161.
    for (const Row& r : {Row{{0, 0}, {8, 40}}, Row{{-1603, -20}, {-151, 39}}, Row{{1605, 24}, {169, 42}},
                         Row{{-4, -5}, {8, 40}}}) {
        dc.m_scaled.SetViewportOrg(r.list.x, r.list.y);
        EXPECT_EQ(dc.m_scaled.GetViewportOrg(), r.device) << r.list.x << ", " << r.list.y;
    }
}

TEST(CScaledDCTest, ListUnitsLandOnTheCell)
{
    // The engine's preview drawing: window origin at minus the margins and
    // the viewport origin at minus the page area's corner, in list units.
    ScaledOnMemory dc;
    dc.m_scaled.SetMapMode(MM_ISOTROPIC);
    dc.m_scaled.SetWindowExt(2100, 2970);
    dc.m_scaled.SetViewportExt(210, 297);
    dc.m_scaled.SetBaseViewportOrg(8, 40);
    dc.m_scaled.SetWindowOrg(-250, -250);
    dc.m_scaled.SetViewportOrg(-1600, 0);
    POINT p{1600 + 100, 300};
    dc.m_scaled.LPtoDP(&p);
    // -1600 x 0.1 + 0.5 truncates toward zero to -159: the page's content
    // sits one pixel right of its exact place, as on the original.
    EXPECT_EQ(p.x, 8 + 35 + 1);
    EXPECT_EQ(p.y, 40 + 55);
}
