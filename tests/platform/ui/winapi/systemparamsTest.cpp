/*
 * Checks that SystemParametersInfo fills in the non-client fonts only when cbSize holds the
 * record's size, and refuses an action it does not support.
 */
#include "platform/ui/winapi/systemparams.h"

#include <gtest/gtest.h>

namespace {

TEST(SystemParamsTest, TheNonClientMetricsNameTheMenuFontForARecordOfTheRightSize)
{
    NONCLIENTMETRICS metrics{};
    EXPECT_FALSE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, 0, &metrics, 0)) << "cbSize not set";
    // The same call fails above and succeeds below; this is the only difference.
    metrics.cbSize = sizeof metrics;
    ASSERT_TRUE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, 0, &metrics, 0));
    EXPECT_STREQ(metrics.lfMenuFont.lfFaceName, "MS Sans Serif");
    EXPECT_EQ(metrics.lfMenuFont.lfWeight, FW_NORMAL);
    EXPECT_EQ(metrics.lfCaptionFont.lfWeight, FW_BOLD);
    EXPECT_FALSE(SystemParametersInfo(0x0030, 0, &metrics, 0)) << "other parameters are not kept";
}

} // namespace
