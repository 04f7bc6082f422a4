/*
 * Checks how drawing objects derive position, size, pen and brush from their constructor
 * arguments, and what they then send to a device context. Objects are built directly, without a
 * dialog or print list. The drawing tests pass them a RecordingDC, whose CallsOf returns the
 * recorded calls by name with their arguments and the pen and brush in use, so geometry and tools
 * can be checked without reading pixels.
 */
#include "JxFixture.h"

#include "jx/CJXArcObj.h"
#include "jx/CJXObj.h"
#include "jx/CJXUserClass.h"
#include "jx/CJXUserObj.h"
#include "tests/support/RecordingDC.h"

using CJXObjTest = JxFixture;

TEST_F(CJXObjTest, ShapesTakeTheirExtentFromTheirBox)
{
    const LOGPEN pen{PS_SOLID, {3, 3}, RGB(255, 0, 0)};
    const CJXObj rect(JX_OBJ_RECT, RECT{10, 20, 110, 70}, &pen, nullptr);
    EXPECT_EQ(rect.m_ptPosition, CPoint(10, 20));
    EXPECT_EQ(rect.m_size, CSize(100, 50));
    EXPECT_EQ(rect.m_ptOffset, CPoint(0, 0));
    EXPECT_TRUE(rect.m_bHasPen);
    EXPECT_FALSE(rect.m_bHasBrush);
    EXPECT_EQ(rect.m_logBrush.lbColor, 0xC0C0C0u) << "the default brush is kept";

    const CJXObj backwards(JX_OBJ_LINE, RECT{500, 400, 100, 100}, nullptr, nullptr);
    EXPECT_EQ(backwards.m_ptPosition, CPoint(500, 400));
    // The size keeps its sign: 100 - 500 = -400 and 100 - 400 = -300. A line needs this to
    // remember its direction, so the box must not be normalised.
    EXPECT_EQ(backwards.m_size, CSize(-400, -300));
    // With no pen given, the default stays in m_logPen: PS_INSIDEFRAME, one unit wide.
    EXPECT_EQ(backwards.m_logPen.lopnStyle, static_cast<UINT>(PS_INSIDEFRAME));
    EXPECT_EQ(backwards.m_logPen.lopnWidth.x, 1);
}

TEST_F(CJXObjTest, OnlyTheBaseAndCallerClassesHaveRuntimeClasses)
{
    const CJXObj base;
    const CJXArcObj arc(RECT{0, 0, 100, 100}, nullptr, POINT{0, 0}, POINT{75, 75});
    const CJXUserObj user(0, 0, 0, 0, 1, 1, nullptr);
    const CJXUserClass userClass(JX_OBJ_GISCLASS, 0, 0, 0, 0, 1, 1, nullptr, nullptr, nullptr);
    EXPECT_EQ(base.m_nType, JX_OBJ_BASE);
    EXPECT_STREQ(base.GetRuntimeClass()->m_lpszClassName, "CJXObj");
    // Arcs and user objects report the base class, so IsKindOf cannot tell them from a plain
    // CJXObj.
    EXPECT_STREQ(arc.GetRuntimeClass()->m_lpszClassName, "CJXObj");
    EXPECT_STREQ(user.GetRuntimeClass()->m_lpszClassName, "CJXObj");
    EXPECT_STREQ(userClass.GetRuntimeClass()->m_lpszClassName, "CJXUserClass");
    EXPECT_TRUE(userClass.IsKindOf(RUNTIME_CLASS(CJXObj)));
}

TEST_F(CJXObjTest, LinesArePulledInByHalfThePenWidth)
{
    struct Row {
        RECT ends;
        POINT width;
        const char* move;
        const char* line;
    };
    const LOGPEN none{};
    // On each axis the smaller coordinate moves up by half the width rounded up, and the larger
    // moves down by half rounded down. Width 5 turns 100 to 0 into 98 to 3; width 1 moves only the
    // smaller end, by 1. Where both ends are equal, the start counts as the smaller, so y = 10
    // becomes 11 at the start and stays 10 at the end.
    for (const Row& r : {
             Row{{0, 10, 100, 10}, {1, 1}, "MoveToEx(1, 11)", "LineTo(100, 10)"},
             Row{{100, 10, 0, 10}, {1, 1}, "MoveToEx(100, 11)", "LineTo(1, 10)"},
             Row{{0, 0, 100, 50}, {4, 4}, "MoveToEx(2, 2)", "LineTo(98, 48)"},
             Row{{100, 50, 0, 0}, {5, 5}, "MoveToEx(98, 48)", "LineTo(3, 3)"},
         }) {
        LOGPEN pen = none;
        pen.lopnStyle = PS_SOLID;
        pen.lopnWidth = r.width;
        CJXObj line(JX_OBJ_LINE, r.ends, &pen, nullptr);
        RecordingDC dc;
        line.Draw(&dc);
        EXPECT_EQ(dc.CallsOf("MoveToEx").at(0).ToString(), r.move);
        EXPECT_EQ(dc.CallsOf("LineTo").at(0).ToString(), r.line);
    }
    // The default pen is used for the pull even without a pen of its own.
    CJXObj plain(JX_OBJ_LINE, RECT{0, 10, 100, 10}, nullptr, nullptr);
    RecordingDC dc;
    plain.Draw(&dc);
    EXPECT_EQ(dc.CallsOf("MoveToEx").at(0).ToString(), "MoveToEx(1, 11)");
}

TEST_F(CJXObjTest, AbsentPensAndBrushesDrawWithNullStockObjects)
{
    const LOGPEN pen{PS_SOLID, {2, 2}, RGB(0, 0, 255)};
    const LOGBRUSH brush{BS_SOLID, RGB(0, 255, 0), 0};
    struct Row {
        const LOGPEN* pen;
        const LOGBRUSH* brush;
        UINT penStyle;
        UINT brushStyle;
    };
    // A null pointer gives a null style while drawing, even though the object still holds its
    // default pen or brush.
    for (const Row& r : {Row{&pen, &brush, PS_SOLID, BS_SOLID}, Row{nullptr, &brush, PS_NULL, BS_SOLID},
                         Row{&pen, nullptr, PS_SOLID, BS_NULL}}) {
        CJXObj rect(JX_OBJ_RECT, RECT{10, 10, 50, 50}, r.pen, r.brush);
        RecordingDC dc;
        // Remembers the selected pen's handle, so the last check can tell that Draw put it back.
        HGDIOBJ penBefore = ::GetCurrentObject(dc, OBJ_PEN);
        rect.Draw(&dc);
        const std::vector<GdiCall> drawn = dc.CallsOf("Rectangle");
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0].logPen.lopnStyle, r.penStyle);
        EXPECT_EQ(drawn[0].logBrush.lbStyle, r.brushStyle);
        EXPECT_EQ(::GetCurrentObject(dc, OBJ_PEN), penBefore) << "the DC's objects are restored";
    }
}

TEST_F(CJXObjTest, ArcsDrawFromStartToEndWithoutTouchingTheBrush)
{
    const LOGPEN pen{PS_SOLID, {1, 1}, RGB(255, 0, 0)};
    CJXArcObj arc(RECT{0, 0, 100, 100}, &pen, POINT{0, 0}, POINT{75, 75});
    EXPECT_EQ(arc.m_nType, JX_OBJ_ARC);
    EXPECT_EQ(arc.m_size, CSize(100, 100));
    RecordingDC dc;
    arc.Draw(&dc);
    // The first four arguments are the bounding box, followed by the start point and then the end
    // point.
    EXPECT_EQ(dc.CallsOf("Arc").at(0).args, (std::vector<int>{0, 0, 100, 100, 0, 0, 75, 75}));
    EXPECT_EQ(dc.CallsOf("Arc").at(0).logPen.lopnColor, RGB(255, 0, 0));
}
