// The placed label boxes answer as a test against every box would, for
// boxes of every size from nothing to kilometres, turned or not, crowded or
// far apart, and for boxes no grid can number.
#include "tools/PlacedBoxes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

bool FreeOfAll(const std::vector<LabelBox>& boxes, const LabelBox& box)
{
    for (const LabelBox& placed : boxes)
        if (LabelBoxesOverlap(placed, box))
            return false;
    return true;
}

// Boxes of sizes spread over eight orders of magnitude, their centres
// crowded into a few metres or spread over kilometres.
LabelBox RandomBox(std::mt19937& rng)
{
    std::uniform_real_distribution<double> exponent(-5.0, 3.5);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::uniform_int_distribution<int> kind(0, 9);
    const double spread = kind(rng) < 5 ? 5.0 : 5000.0;
    const double width = kind(rng) == 0 ? 0.0 : std::pow(10.0, exponent(rng));
    const double height = width * unit(rng);
    const double angle = kind(rng) < 4 ? 0.0 : 180.0 * unit(rng) - 90.0;
    return {{spread * unit(rng) - 1.0, spread * unit(rng) - 1.0}, angle, {width, height}};
}

TEST(PlacedBoxes, AnswersAsATestAgainstEveryBox)
{
    std::mt19937 rng(20240917u);
    PlacedBoxes placed;
    std::vector<LabelBox> boxes;
    int free = 0;
    for (int i = 0; i < 4000; ++i) {
        const LabelBox box = RandomBox(rng);
        const bool expected = FreeOfAll(boxes, box);
        ASSERT_EQ(placed.Free(box), expected) << "box " << i;
        free += expected;
        // Most boxes are placed only where they are free, as labels are;
        // some are taken in all the same, as symbols are.
        if (expected || i % 3 == 0) {
            placed.Add(box);
            boxes.push_back(box);
        }
    }
    EXPECT_GT(free, 400);
    EXPECT_LT(free, 3600);
}

// Boxes that no grid can number (a centre far beyond any cell or not a
// number, a box of endless width) are placed and tested as the others.
TEST(PlacedBoxes, BoxesBeyondTheGridsAreTestedAgainstEveryBox)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<LabelBox> cases = {
        {{10.0, 10.0}, 0.0, {4.0, 2.0}},    {{1e300, 0.0}, 0.0, {4.0, 2.0}}, {{1e300, 100.0}, 0.0, {4.0, 2.0}},
        {{-1e300, 5.0}, 30.0, {1e299, 1.0}}, {{0.0, 0.0}, 0.0, {inf, 1.0}},   {{-500.0, -500.0}, 0.0, {1.0, 1.0}},
        {{nan, 0.0}, 0.0, {4.0, 2.0}},      {{5.0, 5.0}, 0.0, {0.0, 0.0}},
    };
    PlacedBoxes placed;
    std::vector<LabelBox> boxes;
    for (std::size_t added = 0; added < cases.size(); ++added) {
        for (std::size_t k = 0; k < cases.size(); ++k)
            EXPECT_EQ(placed.Free(cases[k]), FreeOfAll(boxes, cases[k])) << added << " placed, case " << k;
        placed.Add(cases[added]);
        boxes.push_back(cases[added]);
    }
}

} // namespace
