/*
 * Covers the 1024-byte header at the front of a layer file: its defaults, the comparison of two
 * headers, the recognition of file kinds, and reading and patching it on disk. The disk tests work
 * on files in a temporary folder and include short and missing ones, which must be reported as
 * failures.
 */
#include "engine/records/layerheader.h"

#include "tests/support/TempDir.h"
#include "tests/support/ByValue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(layerheader, ANewHeaderHasTheDefaultsAndUnitZero)
{
    LAYER_HEADER h;
    // Filling with 0xcc first makes a field that InitLayerHeader leaves unset show up, where
    // zeroed memory would hide it.
    std::memset(&h, 0xcc, sizeof h);
    InitLayerHeader(&h);
    EXPECT_STREQ(h.szSignature, "GLB");
    EXPECT_STREQ(h.szVersion, "5.5");
    EXPECT_STREQ(h.szFamily, "VemORA");
    EXPECT_EQ(h.bCoordSys, 1);
    EXPECT_EQ(h.bUnit, 0);
    EXPECT_EQ(h.wDisplayFlags, 0x3ff);
    EXPECT_EQ(h.wWritable, 1);
    // A COLORREF keeps red in its lowest byte, so the points are red, the lines green and the
    // region outline blue.
    EXPECT_EQ(h.pointStyle.crColor, 0x0000ffu);
    EXPECT_EQ(h.lineStyle.crColor, 0x00ff00u);
    EXPECT_EQ(h.lineStyle.fScale, 1.0f);
    EXPECT_EQ(ByValue(h.regionStyle.outline.crColor), 0xff0000u);
    EXPECT_EQ(h.regionStyle.outline.nWidth, 1);
    EXPECT_EQ(h.closedRoadStyle.nWidth, 0);
    EXPECT_EQ(h.reserved3b0[79], 0);
    EXPECT_EQ(h.dwHighestId, 0u);
}

TEST(layerheader, HeadersMatchByNameSystemAndUnit)
{
    LAYER_HEADER a, b;
    InitLayerHeader(&a);
    InitLayerHeader(&b);
    // The names differ in case alone, which still counts as the same layer.
    std::strcpy(a.szName, "Streets");
    std::strcpy(b.szName, "STREETS");
    EXPECT_TRUE(CompareLayerHeaders(&a, &b));
    b.bUnit = 4;
    EXPECT_FALSE(CompareLayerHeaders(&a, &b)) << "system 1 needs the same unit";
    a.bCoordSys = b.bCoordSys = 7;
    EXPECT_TRUE(CompareLayerHeaders(&a, &b)) << "other systems need no unit match";
    b.bCoordSys = 3;
    EXPECT_FALSE(CompareLayerHeaders(&a, &b));
    std::strcpy(b.szName, "Rivers");
    b.bCoordSys = 7;
    EXPECT_FALSE(CompareLayerHeaders(&a, &b));
}

TEST(layerheader, KindWordsOfLayerFiles)
{
    const struct {
        const char* word;
        int kind;
        const char* upper;
    } cases[] = {{"glb", 1, "GLB"}, {"VemOra", 1, "VEMORA"}, {"quelta", 1, "QUELTA"}, {"exp", 2, "EXP"},
                 {"Glt", 2, "GLT"}, {"QLM", 0, "QLM"},       {"", 0, ""}};
    for (const auto& c : cases) {
        // The word is turned to upper case in place, even when its kind is unknown, so the call
        // needs a writable copy.
        char word[16];
        std::strcpy(word, c.word);
        EXPECT_EQ(GetLayerFileKind(word), c.kind) << c.word;
        EXPECT_STREQ(word, c.upper);
    }
}

TEST(layerheader, MapListFilesAreKnownByTheirFirstBytes)
{
    TempDir dir;
    std::string header(256, '\0');
    // The word stands at byte 0, here in lower case, and the version at byte 10, with NULs between
    // them.
    header.replace(0, 7, "miflist");
    header.replace(10, 3, "5.5");
    EXPECT_TRUE(IsMapListFile(dir.Write("map.qlm", header).c_str()));
    // Byte 11 is the point of the version, so the text becomes "5,5" and the file is refused.
    header[11] = ',';
    EXPECT_FALSE(IsMapListFile(dir.Write("other.qlm", header).c_str()));
    EXPECT_FALSE(IsMapListFile(dir.Write("short.qlm", "MIFLIST\0\0\0005.5").c_str()));
    EXPECT_FALSE(IsMapListFile(dir.File("missing.qlm").c_str()));
}

TEST(layerheader, HeadersReadAndWrittenInPlace)
{
    TempDir dir;
    LAYER_HEADER h;
    InitLayerHeader(&h);
    std::strcpy(h.szName, "patched");
    // 1100 bytes are the header's 1024 and 76 more; those 76 must survive, so the write may not
    // truncate the file.
    const std::string path = dir.Write("layer.glb", std::string(1100, 'x'));
    ASSERT_TRUE(WriteLayerHeader(path.c_str(), &h));
    const std::string bytes = TempDir::Read(path);
    EXPECT_EQ(bytes.size(), 1100u);
    EXPECT_EQ(bytes.substr(1024), std::string(76, 'x')) << "what follows the header stays";
    LAYER_HEADER read;
    ASSERT_TRUE(ReadLayerHeader(path.c_str(), &read));
    EXPECT_STREQ(read.szName, "patched");
    EXPECT_FALSE(ReadLayerHeader(dir.Write("tiny.glb", "GLB").c_str(), &read));
    // Writing patches an existing file and does not create one.
    EXPECT_FALSE(WriteLayerHeader(dir.File("none.glb").c_str(), &h));
}
