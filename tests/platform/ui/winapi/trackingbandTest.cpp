/*
 * Checks that repeated ShowTrackingBand calls move one rubber band instead of adding more, and
 * that hiding it twice does no harm.
 */
#include "platform/ui/winapi/trackingband.h"

#include "tests/platform/ui/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QRubberBand>

namespace {

std::vector<QRubberBand*> VisibleBands()
{
    // The band is a top-level widget, so it is searched for among all of the application's
    // windows; hidden ones are left out.
    std::vector<QRubberBand*> bands;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* band = qobject_cast<QRubberBand*>(widget); band && band->isVisible())
            bands.push_back(band);
    return bands;
}

TEST(TrackingBandTest, OneBandFollowsTheDraggedPlaceAndGoesWhenHidden)
{
    ::ShowTrackingBand(RECT{10, 20, 110, 70});
    ::ShowTrackingBand(RECT{30, 40, 90, 60});
    std::vector<QRubberBand*> bands = VisibleBands();
    ASSERT_EQ(bands.size(), 1u);
    // QRect takes a width and height: 90 - 30 = 60 and 60 - 40 = 20.
    EXPECT_EQ(bands[0]->geometry(), QRect(30, 40, 60, 20));
    ::HideTrackingBand();
    EXPECT_TRUE(VisibleBands().empty());
    ::HideTrackingBand();
}

} // namespace
