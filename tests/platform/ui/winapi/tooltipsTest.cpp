/*
 * Shows two tips in a row and checks that Qt displays the second, converted from Windows-1252,
 * until it is hidden.
 */
#include "platform/ui/winapi/tooltips.h"

#include "tests/platform/ui/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <QToolTip>

namespace {

TEST(ToolTipTest, ATipShowsItsWindows1252TextInPlaceOfTheOneBeforeUntilHidden)
{
    ::ShowToolTip(100, 120, "Open Map");
    ::ShowToolTip(100, 120, "Caf\xE9 (Ctrl+O)");
    ASSERT_TRUE(WaitUntil([] { return QToolTip::isVisible(); }));
    // Byte 0xE9 is é in Windows-1252.
    EXPECT_EQ(QToolTip::text(), QString::fromUtf8("Café (Ctrl+O)"));
    ::HideToolTip();
    EXPECT_TRUE(WaitUntil([] { return !QToolTip::isVisible(); }));
}

} // namespace
