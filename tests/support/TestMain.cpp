// Runs a test binary inside a Qt application so that drawing, fonts and
// windows work; ctest sets QT_QPA_PLATFORM=offscreen, and it is the default
// here too so a suite started by hand needs no display either.
#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
