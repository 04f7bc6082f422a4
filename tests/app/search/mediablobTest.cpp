// The media record in a byte-array field: written and read back through a
// real database, its byte layout, and fields that hold no such record.
#include "app/search/mediablob.h"

#include "app/search/searchtext.h"

#include "platform/dao/CDaoDatabase.h"
#include "platform/dao/CDaoRecordset.h"
#include "tests/support/AttributeDatabase.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Every test gets a fresh database whose Media table holds four fields with Ids 1 to 4, none of
// them written by WriteMediaBlob. Rows a test adds itself take Ids from 10 up, so a query on Id
// can tell the two groups apart.
class MediaBlobTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_path = m_dir.File("media.db");
        // Full length, 296 bytes: the kind sits at offset 32 and the path takes the 260 bytes from
        // offset 36, and 36 + 260 = 296. Only the mark at the front is wrong.
        std::string wrongMagic(296, '\0');
        std::memcpy(wrongMagic.data(), "VEMORA MEDIUM", 13);
        std::string whole(296, '\0');
        std::memcpy(whole.data(), "VEMORA MEDIA", 12);
        whole[32] = 9;
        std::memset(whole.data() + 36, 'p', 260); // a path without its end
        // Row 1 has the right mark but stops after 13 bytes, and row 3 holds the mark as text
        // instead of bytes. The Note column names each case for the test that reads them.
        CreateAttributeDatabase(m_path, {FixtureTable{"Media",
                                                      {{"Id", "LONG"}, {"Blob", "LONGBINARY"}, {"Note", "TEXT(50)"}},
                                                      {{1, FixtureValue::Bytes(std::string("VEMORA MEDIA\0", 13)), "short"},
                                                       {2, FixtureValue::Bytes(wrongMagic), "magic"},
                                                       {3, "VEMORA MEDIA", "text"},
                                                       {4, FixtureValue::Bytes(whole), "unterminated"}},
                                                      {}}});
        m_db.Open(m_path.c_str());
    }

    // Declared before m_db because members are destroyed in reverse order: the database object
    // goes before the directory that holds its file.
    TempDir m_dir;
    std::string m_path;
    CDaoDatabase m_db;
};

TEST_F(MediaBlobTest, ARecordWrittenIsReadBackWithItsKindAndPath)
{
    const std::string longPath(300, 'x');
    {
        CDaoRecordset add(&m_db);
        add.Open(dbOpenDynaset, "SELECT * FROM [Media]", dbAppendOnly);
        add.AddNew();
        add.SetFieldValue("Id", COleVariant(static_cast<LONG>(10)));
        EXPECT_EQ(WriteMediaBlob(7, "C:\\Media\\market.avi", &add, "Blob"), 0);
        add.Update();
        add.AddNew();
        add.SetFieldValue("Id", COleVariant(static_cast<LONG>(11)));
        EXPECT_EQ(WriteMediaBlob(2, longPath.c_str(), &add, "Blob"), 0);
        add.Update();
        add.AddNew();
        // A missing field is reported by the return value, and CancelUpdate then drops the row
        // that AddNew began.
        EXPECT_EQ(WriteMediaBlob(2, "a", &add, "No such field"), -1);
        add.CancelUpdate();
    }
    CDaoRecordset rs(&m_db);
    rs.Open(dbOpenDynaset, "SELECT * FROM [Media] WHERE [Id] >= 10 ORDER BY [Id]");
    DWORD kind = 0;
    CString path;
    ASSERT_EQ(ReadMediaBlob(&kind, &path, &rs, "Blob"), 0);
    EXPECT_EQ(kind, 7u);
    EXPECT_EQ(path, "C:\\Media\\market.avi");

    const COleVariant stored = rs.GetFieldValue("Blob");
    ASSERT_EQ(stored.vt, VT_ARRAY | VT_UI1);
    ASSERT_EQ(stored.parray->rgsabound[0].cElements, 296u);
    const auto* bytes = static_cast<const unsigned char*>(stored.parray->pvData);
    EXPECT_EQ(std::memcmp(bytes, "VEMORA MEDIA\0\0\0", 16), 0);
    EXPECT_EQ(bytes[32], 7);
    // The path has 19 characters, so comparing 20 bytes also checks the null that ends it.
    EXPECT_EQ(std::memcmp(bytes + 36, "C:\\Media\\market.avi\0", 20), 0);
    EXPECT_EQ(bytes[295], 0);

    rs.MoveNext();
    ASSERT_EQ(ReadMediaBlob(&kind, &path, &rs, "Blob"), 0);
    EXPECT_EQ(path, longPath.substr(0, 259).c_str()) << "a path is cut to 259 characters";
}

TEST_F(MediaBlobTest, FieldsThatHoldNoRecordAreRefused)
{
    CDaoRecordset rs(&m_db);
    rs.Open(dbOpenDynaset, "SELECT * FROM [Media] WHERE [Id] < 10 ORDER BY [Id]");
    for (; !rs.IsEOF(); rs.MoveNext()) {
        const CString note = VariantToString(rs.GetFieldValue("Note"));
        // Both outputs are set anew for each row, so a refused read that still wrote to them would
        // show.
        DWORD kind = 123;
        CString path = "unchanged";
        const int result = ReadMediaBlob(&kind, &path, &rs, "Blob");
        if (note == "unterminated") {
            // The path ends where the record does.
            EXPECT_EQ(result, 0);
            EXPECT_EQ(kind, 9u);
            // All 260 bytes come back, one more than the writer stores, because no null ends them
            // earlier.
            EXPECT_EQ(path, std::string(260, 'p').c_str());
            continue;
        }
        EXPECT_EQ(result, -1) << note.GetString();
        EXPECT_EQ(kind, 123u) << note.GetString();
        EXPECT_EQ(path, "unchanged") << note.GetString();
    }
    // The loop has left rs past its last row.
    DWORD kind = 0;
    CString path;
    EXPECT_EQ(ReadMediaBlob(&kind, &path, &rs, "Blob"), -1) << "no current record";
    CDaoRecordset first(&m_db);
    first.Open(dbOpenDynaset, "SELECT * FROM [Media]");
    EXPECT_EQ(ReadMediaBlob(&kind, &path, &first, "No such field"), -1);
}

} // namespace
