/*
 * Writes the small settings files and reads them back, both through the profile call and as raw
 * bytes, and checks that a failed write is reported.
 */
#include "tools/mapsettings.h"

#include "platform/base/profile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

TEST(WriteMapSettings, NamesTheLayersAsTheProgramReadsThem)
{
    TempDir dir;
    const std::string path = dir.File("city.ini");
    std::string error;
    ASSERT_TRUE(WriteMapSettings(path, "VEMORA TOPO", "VemORA STREETS", error)) << error;
    char value[128] = {};
    // The default is empty, so a missing entry fails the comparison.
    GetPrivateProfileString("TopoView", "Topo", "", value, sizeof value, path.c_str());
    EXPECT_STREQ(value, "VEMORA TOPO");
    GetPrivateProfileString("RoadView", "Road", "", value, sizeof value, path.c_str());
    EXPECT_STREQ(value, "VemORA STREETS");
    // Pins the CRLF line ends and the order of the sections, which the profile call does not show.
    EXPECT_EQ(TempDir::Read(path), "[TopoView]\r\nTopo=VEMORA TOPO\r\n[RoadView]\r\nRoad=VemORA STREETS\r\n");
}

TEST(WriteMapSettings, UnwritablePlacesAreReported)
{
    TempDir dir;
    std::string error;
    // The folder "missing" was never made, so the file cannot be created in it.
    EXPECT_FALSE(WriteMapSettings(dir.File("missing/city.ini"), "a", "b", error));
    EXPECT_FALSE(error.empty());
    // Cleared so that the text checked next has to come from WriteEmptyFile.
    error.clear();
    EXPECT_FALSE(WriteEmptyFile(dir.File("missing/city.cfg"), error));
    EXPECT_FALSE(error.empty());
    ASSERT_TRUE(WriteEmptyFile(dir.File("city.cfg"), error)) << error;
    EXPECT_EQ(TempDir::Read(dir.File("city.cfg")), "");
}

} // namespace
