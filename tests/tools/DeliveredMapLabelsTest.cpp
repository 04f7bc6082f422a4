// The street and place names of the delivered maps as the program draws
// them when a map first opens: letters of a readable size in a VNI face,
// and no name drawn over another.
#include "DeliveredMap.h"

#include "tools/roadstyles.h"

#include "engine/geometry/objectgeometry.h"
#include "engine/records/records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using Quad = std::array<CDoublePoint, 4>;

// Whether two convex quadrilaterals overlap by more than a touch: some edge
// of one of them separates them, or none does.
bool Overlap(const Quad& a, const Quad& b)
{
    for (const Quad* q : {&a, &b})
        for (int i = 0; i < 4; ++i) {
            const CDoublePoint& p = (*q)[i];
            const CDoublePoint& r = (*q)[(i + 1) % 4];
            const double nx = -(r.y - p.y), ny = r.x - p.x;
            double aLow = 1e300, aHigh = -1e300, bLow = 1e300, bHigh = -1e300;
            for (const CDoublePoint& c : a) {
                aLow = std::min(aLow, c.x * nx + c.y * ny);
                aHigh = std::max(aHigh, c.x * nx + c.y * ny);
            }
            for (const CDoublePoint& c : b) {
                bLow = std::min(bLow, c.x * nx + c.y * ny);
                bHigh = std::max(bHigh, c.x * nx + c.y * ny);
            }
            const double slack = 1e-9 * (std::fabs(aHigh) + std::fabs(bHigh) + 1.0);
            if (aHigh <= bLow + slack || bHigh <= aLow + slack)
                return false;
        }
    return true;
}

class DeliveredMapLabels : public DeliveredMap, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        CopyMap(GetParam());
        OpenMap(GetParam());
    }
    void TearDown() override { RemoveCopy(); }
};

TEST_P(DeliveredMapLabels, ReadAtTheStartScaleAndNeverOverlap)
{
    CEditLayerDoc* labels = m_map.GetVectorLayer(4);
    ASSERT_NE(labels, nullptr);
    const double scale = StartScale(m_map.GetMaxX() - m_map.GetMinX(), m_map.GetMaxY() - m_map.GetMinY());
    std::vector<Quad> boxes;
    std::map<int, int> heights;
    for (int i = 0; i < labels->GetTextRecordCount(); ++i) {
        OBJECT_RECORD record;
        void* data = nullptr;
        ASSERT_GE(labels->GetIndexRecord(&record, &data, i), 0) << i;
        const TEXT_HEADER* header = static_cast<const TEXT_HEADER*>(data);
        EXPECT_EQ(std::strncmp(header->lf.lfFaceName, "VNI-", 4), 0);
        // The height the renderer draws at this scale (the layer holds only texts).
        const int pixels = static_cast<int>(std::fabs(header->lf.lfHeight * scale / header->dRefScale));
        ++heights[pixels];
        GRAPHIC_VERTEX v[5];
        GetTextLabelBox(&record, data, scale, v, 5, nullptr);
        boxes.push_back({CDoublePoint(v[0].x, v[0].y), CDoublePoint(v[1].x, v[1].y), CDoublePoint(v[2].x, v[2].y),
                         CDoublePoint(v[3].x, v[3].y)});
    }
    ASSERT_GT(boxes.size(), 300u);
    for (const auto& [pixels, count] : heights) {
        EXPECT_GE(pixels, 8) << count << " labels";
        EXPECT_LE(pixels, 12) << count << " labels";
    }
    // Neighbours found through a grid of cells as large as the largest box.
    double cell = 0.0;
    for (const Quad& q : boxes)
        cell = std::max(cell, std::hypot(q[2].x - q[0].x, q[2].y - q[0].y));
    std::map<std::pair<long, long>, std::vector<std::size_t>> grid;
    auto cellOf = [&](const CDoublePoint& p) {
        return std::make_pair(static_cast<long>(std::floor(p.x / cell)), static_cast<long>(std::floor(p.y / cell)));
    };
    for (std::size_t i = 0; i < boxes.size(); ++i)
        grid[cellOf(boxes[i][0])].push_back(i);
    int overlaps = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const auto [cx, cy] = cellOf(boxes[i][0]);
        for (long dx = -1; dx <= 1; ++dx)
            for (long dy = -1; dy <= 1; ++dy) {
                auto it = grid.find({cx + dx, cy + dy});
                if (it == grid.end())
                    continue;
                for (std::size_t j : it->second)
                    if (j > i && Overlap(boxes[i], boxes[j]))
                        ++overlaps;
            }
    }
    EXPECT_EQ(overlaps, 0);
}

INSTANTIATE_TEST_SUITE_P(Maps, DeliveredMapLabels, ::testing::Values("hanoi", "gothenburg"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
