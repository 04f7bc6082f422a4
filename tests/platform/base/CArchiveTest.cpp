/*
 * Checks the archive's byte format in both directions on real files in a temporary folder. Stored
 * runs a callback against a storing archive and hands back the resulting bytes, which tests
 * compare with literals built by Bytes. LoadFrom goes the other way and puts a loading archive
 * over bytes made by hand, so damaged and wide-character input can be tried. The remaining tests
 * cover buffering: read-ahead given back on Close, large writes kept in order, and write errors
 * that surface at the flush.
 */
#include "platform/base/CArchive.h"

#include "platform/base/CFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Takes ints because values above 0x7F would be a narrowing error in a list of char where char is
// signed.
std::string Bytes(std::initializer_list<int> bytes)
{
    std::string out;
    for (int b : bytes)
        out += static_cast<char>(b);
    return out;
}

// Writes through a storing archive and gives the file's bytes.
template <class F>
std::string Stored(const TempDir& dir, F&& write)
{
    std::string path = dir.File("archive.bin");
    CFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&f, CArchive::store);
    EXPECT_TRUE(ar.IsStoring());
    write(ar);
    // The archive must close before its file, because buffered bytes reach the file in this flush.
    // Reading the path back comes last for the same reason.
    ar.Close();
    f.Close();
    return TempDir::Read(path);
}

struct LengthCase {
    int length;
    std::string prefix;
};

void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.length; }

class StringLength : public testing::TestWithParam<LengthCase> {};

TEST_P(StringLength, PrefixHasTheFrameworkWidthAndReadsBack)
{
    TempDir dir;
    const LengthCase& c = GetParam();
    CString s(std::string(static_cast<std::size_t>(c.length), 'x'));
    // A different last character makes a string that is cut or shifted by one compare unequal.
    // Length 0 has no last character, and index -1 would be out of range.
    if (c.length > 0)
        s.SetAt(c.length - 1, 'z');
    // The byte after the string is a sentinel: if the load took too few or too many bytes for the
    // string, it would not read back as 0x5A.
    std::string bytes = Stored(dir, [&](CArchive& ar) { ar << s << static_cast<BYTE>(0x5A); });
    ASSERT_EQ(bytes.size(), c.prefix.size() + static_cast<std::size_t>(c.length) + 1);
    EXPECT_EQ(bytes.substr(0, c.prefix.size()), c.prefix);

    CFile f(dir.File("archive.bin").c_str(), CFile::modeRead);
    CArchive ar(&f, CArchive::load);
    CString back;
    BYTE after = 0;
    ar >> back >> after;
    EXPECT_TRUE(back == s);
    EXPECT_EQ(after, 0x5A) << "the string took exactly its bytes";
}

// The length widens in steps, with all ones as the escape to the next width: 254 fits a byte, 255
// becomes FF and the word 00FF, and 70000 is 0x11170, so FF, FFFF and the dword 70 11 01 00. 65534
// already needs the dword, since the word FFFE after FF marks a wide string.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, StringLength,
    testing::Values(LengthCase{0, Bytes({0x00})}, LengthCase{254, Bytes({0xFE})},
                    LengthCase{255, Bytes({0xFF, 0xFF, 0x00})}, LengthCase{65533, Bytes({0xFF, 0xFD, 0xFF})},
                    LengthCase{65534, Bytes({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00})},
                    LengthCase{65535, Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00})},
                    LengthCase{70000, Bytes({0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00})}),
    [](const testing::TestParamInfo<LengthCase>& info) { return "Length" + std::to_string(info.param.length); });

TEST(CArchive, ValuesAreLittleEndianAndReadBack)
{
    TempDir dir;
    std::string bytes = Stored(dir, [](CArchive& ar) {
        ar << static_cast<BYTE>(0x12) << static_cast<WORD>(0x3456) << static_cast<LONG>(-2)
           << static_cast<DWORD>(0x89ABCDEF) << 1.0 << 0.5f << 'Q' << static_cast<short>(-3);
    });
    // Low byte first throughout: 0x3456 gives 56 34, -2 as a LONG gives FE FF FF FF, the double
    // 1.0 ends in F0 3F and the float 0.5 in 3F. Nothing pads the fields, so the eight values take
    // 26 bytes.
    EXPECT_EQ(bytes, Bytes({0x12, 0x56, 0x34, 0xFE, 0xFF, 0xFF, 0xFF, 0xEF, 0xCD, 0xAB, 0x89, 0, 0, 0, 0, 0, 0,
                            0xF0, 0x3F, 0, 0, 0, 0x3F, 'Q', 0xFD, 0xFF}));

    CFile f(dir.File("archive.bin").c_str(), CFile::modeRead);
    CArchive ar(&f, CArchive::load);
    EXPECT_TRUE(ar.IsLoading());
    BYTE by;
    WORD w;
    LONG l;
    DWORD dw;
    double d;
    float fl;
    char ch;
    short sh;
    ar >> by >> w >> l >> dw >> d >> fl >> ch >> sh;
    EXPECT_EQ(by, 0x12);
    EXPECT_EQ(w, 0x3456);
    EXPECT_EQ(l, -2);
    EXPECT_EQ(dw, 0x89ABCDEFu);
    EXPECT_EQ(d, 1.0);
    EXPECT_EQ(fl, 0.5f);
    EXPECT_EQ(ch, 'Q');
    EXPECT_EQ(sh, -3);
    // The 26 bytes are used up, so even a one-byte read must throw and not return a stale value.
    EXPECT_THROW(ar >> by, CArchiveException);
}

// Loading archive over bytes written by the test.
class LoadFrom {
public:
    LoadFrom(const TempDir& dir, const std::string& bytes)
        : m_file(dir.Write("in.bin", bytes).c_str(), CFile::modeRead), m_ar(&m_file, CArchive::load)
    {
    }
    // Declared before m_ar because the archive is built with this file's address and, being
    // destroyed in reverse order, goes first.
    CFile m_file;
    CArchive m_ar;
};

TEST(CArchive, DamagedFilesEndInArchiveExceptions)
{
    TempDir dir;
    // The third row claims 0x7FFFFFF0 characters with one present and must end as a short file.
    // The fourth escapes past the dword to a 64-bit length of 2^32, which is rejected for its size
    // and not for missing data.
    struct Row {
        const char* what;
        std::string bytes;
        int cause;
    } rows[] = {
        {"value cut short", Bytes({0x01, 0x02, 0x03}), CArchiveException::endOfFile},
        {"string shorter than its length", Bytes({0x05, 'a', 'b'}), CArchiveException::endOfFile},
        {"huge length in a short file", Bytes({0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0x7F, 'a'}),
         CArchiveException::endOfFile},
        {"64-bit length beyond a string", Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 1, 0, 0, 0}),
         CArchiveException::genericException},
    };
    for (const Row& row : rows) {
        LoadFrom in(dir, row.bytes);
        try {
            // The row that starts with 0x01 is read as a DWORD, one byte short of four; the others
            // are read as strings.
            if (row.bytes[0] == 0x01) {
                DWORD dw;
                in.m_ar >> dw;
            } else {
                CString s;
                in.m_ar >> s;
            }
            ADD_FAILURE() << row.what << ": no exception";
        } catch (CArchiveException& e) {
            EXPECT_EQ(e.m_cause, row.cause) << row.what;
            EXPECT_EQ(e.m_strFileName, dir.File("in.bin")) << row.what;
        }
    }
}

TEST(CArchive, WideStringsReadAsBytes)
{
    TempDir dir;
    // After the FF FFFE marker the length 3 counts two-byte units. 0x0048 and 0x00E9 fit a byte
    // and keep their value, while 0x20AC does not and turns into a question mark.
    LoadFrom in(dir, Bytes({0xFF, 0xFE, 0xFF, 0x03, 'H', 0, 0xE9, 0, 0xAC, 0x20}));
    CString s;
    in.m_ar >> s;
    EXPECT_STREQ(s, "H\xe9?");
}

TEST(CArchive, RawReadsFlushAndDirection)
{
    TempDir dir;
    LoadFrom in(dir, "abcdefgh");
    char buf[8];
    EXPECT_EQ(in.m_ar.Read(buf, 3), 3u);
    EXPECT_THROW(in.m_ar << static_cast<BYTE>(1), CArchiveException) << "a loading archive does not write";
    in.m_ar.Close();
    EXPECT_EQ(in.m_file.GetPosition(), 3u) << "bytes read ahead go back to the file";
    EXPECT_EQ(in.m_file.Read(buf, 8), 5u);

    LoadFrom tail(dir, "xyz");
    EXPECT_EQ(tail.m_ar.Read(buf, 8), 3u) << "fewer at the end, no exception";
    EXPECT_EQ(tail.m_ar.GetFile(), &tail.m_file);
}

TEST(CArchive, LargeWritesPassTheBufferInOrder)
{
    TempDir dir;
    std::string big(10000, 'b');
    std::string bytes = Stored(dir, [&](CArchive& ar) {
        ar << 'a';
        ar.Write(big.data(), static_cast<UINT>(big.size()));
        ar << 'c';
    });
    EXPECT_EQ(bytes, "a" + big + "c");
}

TEST(CArchive, FileWriteFailuresPassThrough)
{
    TempDir dir;
    CFile f(dir.File("x").c_str(), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&f, CArchive::store);
    // Four bytes stay in the archive's buffer, so the error is expected from Close and not from
    // this line.
    ar << static_cast<DWORD>(1);
    SetFileWriteFailures(1);
    EXPECT_THROW(ar.Close(), CFileException);
    // The failure setting is not tied to one file, so it is cleared before other writes can meet
    // it.
    SetFileWriteFailures(0);
}

} // namespace
