/*
 * Checks the bytes CFavoriteRecord writes through a CArchive and that loading gives the same
 * fields back. Two records go back to back into a temporary file, are compared as raw bytes and
 * then read in the order they were written; a third read meets the end of the file.
 */
#include "app/outbar/CFavoriteRecord.h"

#include "platform/base/CArchive.h"
#include "platform/base/CFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FavoriteRecord, StoresLayerIdNameAndDistrictInTheArchiveLayout)
{
    TempDir dir;
    const std::string path = dir.File("one.fvr");
    const std::string longName(300, 'n');
    {
        CFile f;
        ASSERT_TRUE(f.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
        CArchive ar(&f, CArchive::store);
        CFavoriteRecord(3, 0x1234, "Cho", "Q1").Serialize(ar);
        CFavoriteRecord(0, 7, longName.c_str(), "").Serialize(ar);
        ar.Close();
    }
    const std::string bytes = TempDir::Read(path);
    // Two 32-bit numbers, low byte first, then each string behind a one-byte length: 4 + 4 + 1 + 3
    // + 1 + 2 = 15. The length is passed because the literal holds zero bytes, and the literal is
    // split so that "\x03" does not take the C of "Cho" as a hex digit.
    const std::string first("\x03\x00\x00\x00\x34\x12\x00\x00\x03"
                            "Cho\x02"
                            "Q1",
                            15);
    EXPECT_EQ(bytes.substr(0, 15), first);
    // A name of 300 characters: FF and a 16-bit length.
    EXPECT_EQ(bytes.substr(23, 3), std::string("\xFF\x2C\x01", 3));

    CFile f;
    ASSERT_TRUE(f.Open(path.c_str(), CFile::modeRead));
    CArchive ar(&f, CArchive::load);
    CFavoriteRecord a;
    CFavoriteRecord b;
    a.Serialize(ar);
    b.Serialize(ar);
    EXPECT_EQ(a.m_dwLayerIndex, 3u);
    EXPECT_EQ(a.m_dwGraphicId, 0x1234u);
    EXPECT_EQ(a.m_strName, "Cho");
    EXPECT_EQ(a.m_strDistrict, "Q1");
    EXPECT_EQ(b.m_strName, longName.c_str());
    EXPECT_EQ(b.m_strDistrict, "");
    // A record cut short is the archive's error.
    CFavoriteRecord c;
    EXPECT_THROW(c.Serialize(ar), CArchiveException);
}

} // namespace
