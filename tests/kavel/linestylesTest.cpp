#include "kavel/tools/linestyles.h"

#include "kavel/kavel.h"

#include "tests/support/TempDir.h"

#include "platform/base/globalmem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

// The delivered library: enough styles for street drawing, every record
// inside the file format, and the two one-way arrows pointing opposite ways.
TEST(DeliveredStylesTest, HoldTogether)
{
    std::vector<STYLE_RECORD> styles = linestyles::DeliveredStyles();
    ASSERT_GE(styles.size(), 77u);
    for (std::size_t i = 0; i < styles.size(); ++i) {
        SCOPED_TRACE(i);
        const STYLE_RECORD& r = styles[i];
        EXPECT_GT(r.wPeriod, 0);
        ASSERT_GE(r.nElementCount, 1);
        ASSERT_LE(r.nElementCount, STYLE_MAX_ELEMENTS);
        for (int e = 0; e < r.nElementCount; ++e) {
            const STYLE_ELEMENT& el = r.elements[e];
            EXPECT_GE(el.bKind, STYLE_SEGMENT);
            EXPECT_LE(el.bKind, STYLE_DISC);
            int most = el.bKind == STYLE_CIRCLE || el.bKind == STYLE_DISC ? 5 : 6;
            EXPECT_GE(el.bCount, 1);
            EXPECT_LE(el.bCount, most);
            for (int j = 0; j < el.bCount; ++j) {
                EXPECT_GE(el.x[j], 0);
                EXPECT_LE(el.x[j], r.wPeriod);
            }
        }
    }
}

// The tip of an arrowhead: the polygon point on the line's axis.
int ArrowTipMinusBase(const STYLE_RECORD& r)
{
    for (int e = 0; e < r.nElementCount; ++e) {
        const STYLE_ELEMENT& el = r.elements[e];
        if (el.bKind == STYLE_POLYGON)
            return el.x[1] - el.x[0];
    }
    return 0;
}

// Whether the style draws the line itself through the whole repetition.
bool DrawsTheLine(const STYLE_RECORD& r)
{
    for (int e = 0; e < r.nElementCount; ++e) {
        const STYLE_ELEMENT& el = r.elements[e];
        if (el.bKind == STYLE_SEGMENT && el.y[0] == 0 && el.y[1] == 0 &&
            std::min(el.x[0], el.x[1]) == 0 && std::max<int>(el.x[0], el.x[1]) == r.wPeriod)
            return true;
    }
    return false;
}

// A street given a one-way style stays drawn, with arrows pointing its way.
TEST(DeliveredStylesTest, OneWayStreetsAreTheLineWithArrowsAlongAndAgainst)
{
    std::vector<STYLE_RECORD> styles = linestyles::DeliveredStyles();
    EXPECT_GT(ArrowTipMinusBase(styles[linestyles::ONE_WAY_FORWARD]), 0);
    EXPECT_LT(ArrowTipMinusBase(styles[linestyles::ONE_WAY_BACKWARD]), 0);
    EXPECT_TRUE(DrawsTheLine(styles[linestyles::ONE_WAY_FORWARD]));
    EXPECT_TRUE(DrawsTheLine(styles[linestyles::ONE_WAY_BACKWARD]));
}

TEST(DeliveredStylesTest, SaveAndLoadBack)
{
    std::vector<STYLE_RECORD> styles = linestyles::DeliveredStyles();
    TempDir dir;
    std::string path = dir.File("linestyles.lnz");
    QLSetStyleLib(styles.data(), static_cast<int>(styles.size()));
    ASSERT_EQ(QLSaveStyleLib(path.c_str()), 0);
    QLFreeStyleLib();
    ASSERT_EQ(QLLoadStyleLib(path.c_str()), 0);
    ASSERT_EQ(QLGetNumUseStyles(), static_cast<int>(styles.size()));
    STYLE_RECORD* loaded = nullptr;
    int count = 0;
    QLGetStyleLib(&loaded, &count);
    EXPECT_EQ(std::memcmp(loaded, styles.data(), styles.size() * sizeof(STYLE_RECORD)), 0);
    QLGetStyleLib(&loaded, &count);
    GlobalFree(GlobalHandle(loaded));
    QLFreeStyleLib();
}

} // namespace
