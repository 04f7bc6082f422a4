// Reading bitmap files and packed DIBs: every supported depth and layout
// decodes to the right pixels, and a file whose header does not hold
// together is refused with a reason, never read beyond its bytes.
#include "platform/gdi/winapi/dib.h"

#include "platform/gdi/winapi/bitmapresources.h"
#include "platform/gdi/qt/qtgdi.h"

#include "platform/base/globalmem.h"

#include "tests/platform/gdi/DibBuilder.h"
#include "tests/platform/gdi/TestCanvas.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Overwrites four bytes, lowest first, and never grows the string: the caller keeps at + 4 within
// its size. Put32(f, 10, 5000) writes 88 13 00 00 at offset 10.
void Put32(std::string& s, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void Put16(std::string& s, std::size_t at, std::uint16_t v)
{
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>(v >> 8);
}

// A 3x2 bitmap of 4 bits: top row indexes 1 2 3, bottom row 0 1 2.
DibBuilder FourBit()
{
    DibBuilder d;
    d.width = 3;
    d.height = 2;
    d.bitCount = 4;
    d.colours = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
    // Four colours of 4 bytes put the pixel bits at 14 + 40 + 16 = 70 and the end of the file at
    // 78.
    d.clrUsed = 4;
    // Three pixels of 4 bits fill a byte and a half, and each row is padded to 4 bytes: 12 30
    // holds the indexes 1 2 3 and a spare half. The lengths are given because the padding holds
    // NUL bytes, at which a plain literal would end.
    d.bits = std::string("\x01\x20\0\0", 4) + std::string("\x12\x30\0\0", 4);   // bottom row first
    return d;
}

// Gives the pixels top row first, so (x, y) is at y * width + x whichever way the file stores its
// rows. EXPECT is used because gtest's ASSERT macros cannot leave a function that returns a value.
std::vector<std::uint32_t> Decode(const std::string& file)
{
    DibInfo dib;
    std::string error;
    EXPECT_TRUE(ParseBmpFile(file.data(), file.size(), &dib, &error)) << error;
    std::vector<std::uint32_t> px(std::size_t(dib.width) * std::size_t(dib.height));
    DibToPixels(dib, px.data(), std::size_t(dib.width));
    return px;
}

TEST(Dib, FourBitRowsRunBottomUp)
{
    const auto px = Decode(FourBit().File());
    ASSERT_EQ(px.size(), 6u);
    EXPECT_EQ(px[0], 0xFFFF0000u);
    EXPECT_EQ(px[1], 0xFF00FF00u);
    EXPECT_EQ(px[2], 0xFF0000FFu);
    EXPECT_EQ(px[3], 0xFF000000u);
    EXPECT_EQ(px[4], 0xFFFF0000u);
}

TEST(Dib, TwentyFourBitTopDown)
{
    DibBuilder d;
    d.width = 2;
    // A negative height marks rows stored from the top; the parsed height is positive, as Decode
    // sizes its buffer by it.
    d.height = -2;
    d.bitCount = 24;
    // Blue, green, red byte order; rows padded to 4 bytes.
    d.bits = std::string("\x01\x02\x03\x04\x05\x06\0\0\x07\x08\x09\x0A\x0B\x0C\0\0", 16);
    const auto px = Decode(d.File());
    // 01 02 03 are blue, green and red, giving 0xFF030201; the second row starts at byte 8, after
    // two bytes of padding.
    EXPECT_EQ(px[0], 0xFF030201u);
    EXPECT_EQ(px[1], 0xFF060504u);
    EXPECT_EQ(px[2], 0xFF090807u);
}

TEST(Dib, SixteenBitFiveFiveFive)
{
    DibBuilder d;
    d.width = 2;
    d.height = 1;
    d.bitCount = 16;
    // The low byte comes first: 00 7C is 0x7C00, red bits 10 to 14 all set, and 1F 00 is blue. A
    // full five-bit 31 must widen to 255, not 248.
    d.bits = std::string("\x00\x7C\x1F\x00", 4);   // pure red, pure blue
    const auto px = Decode(d.File());
    EXPECT_EQ(px[0], 0xFFFF0000u);
    EXPECT_EQ(px[1], 0xFF0000FFu);
}

TEST(Dib, RunLengthEncodedEightBit)
{
    DibBuilder d;
    d.width = 4;
    d.height = 2;
    d.bitCount = 8;
    d.compression = 1;
    d.colours = {0x000000, 0xFFFFFF, 0xFF0000};
    d.clrUsed = 3;
    // Bottom row: 4 x index 2; end of line; top row: absolute 1 0 1 2; end of bitmap.
    d.bits = std::string("\x04\x02\x00\x00\x00\x04\x01\x00\x01\x02\x00\x01", 12);
    const auto px = Decode(d.File());
    // The top row reads 1 0 1 2, white, black, white, red, though it comes second in the data;
    // pixels 4 to 7 are the run of red.
    EXPECT_EQ(px[0], 0xFFFFFFFFu);
    EXPECT_EQ(px[1], 0xFF000000u);
    EXPECT_EQ(px[3], 0xFFFF0000u);
    EXPECT_EQ(px[4], 0xFFFF0000u);
    EXPECT_EQ(px[7], 0xFFFF0000u);
}

TEST(Dib, RunsBeyondTheBitmapAreDropped)
{
    DibBuilder d;
    d.width = 2;
    d.height = 1;
    d.bitCount = 8;
    d.compression = 1;
    d.colours = {0x000000, 0xFFFFFF};
    d.clrUsed = 2;
    // A run of 200, a delta far away, then a run on a row that does not exist.
    d.bits = std::string("\xC8\x01\x00\x02\x50\x50\x05\x01\x00\x01", 10);
    // The run C8 01 gives 200 pixels to a row of 2, and the delta moves 80 right and 80 up.
    // Decode's buffer has just two pixels, so storing what lies outside would write past it.
    const auto px = Decode(d.File());
    EXPECT_EQ(px[0], 0xFFFFFFFFu);
    EXPECT_EQ(px[1], 0xFFFFFFFFu);
}

TEST(Dib, ACompressedBitmapLargerThanAnySymbolIsRefused)
{
    // A few run bytes that would make a gigabyte of pixels.
    DibBuilder d;
    d.width = 16;
    // 16 * 16,383,996 pixels of 4 bytes come to 1,048,575,744 bytes. Compressed data may rightly
    // be shorter than its pixels, so its length cannot show the size to be wrong and a limit on
    // the size must.
    d.height = 0x00F9FFFC;
    d.bitCount = 8;
    d.compression = 1;
    d.colours = {0x000000, 0xFFFFFF};
    d.clrUsed = 2;
    d.bits = std::string("\x04\x01\x00\x01", 4);
    const std::string file = d.File();
    DibInfo dib;
    std::string error;
    EXPECT_FALSE(ParseBmpFile(file.data(), file.size(), &dib, &error));
    EXPECT_EQ(error, "bitmap is too large");
    d.height = 4096; // 64k pixels decode
    const std::string small = d.File();
    EXPECT_TRUE(ParseBmpFile(small.data(), small.size(), &dib, &error)) << error;
}

struct BadFile {
    const char* name;
    void (*spoil)(std::string& file);
};

class RefusedBmp : public testing::TestWithParam<BadFile> {};

TEST_P(RefusedBmp, IsRefusedWithAReason)
{
    std::string file = FourBit().File();
    // Each row starts from a file that parses, so the spoiling alone causes the refusal. With 16
    // colours used, for example, the table would end at 14 + 40 + 64 = 118, past the start of the
    // pixel bits at 70.
    GetParam().spoil(file);
    DibInfo dib;
    std::string error;
    EXPECT_FALSE(ParseBmpFile(file.data(), file.size(), &dib, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(CreateBitmapFromBmpFile(file.data(), file.size()), nullptr);
}

// Offsets in a file: 10 bits offset, 14 header size, 18 width, 22 height,
// 26 planes, 28 bit count, 30 compression, 46 colours used.
INSTANTIATE_TEST_SUITE_P(
    Headers, RefusedBmp,
    testing::Values(BadFile{"NotBM", [](std::string& f) { f[0] = 'X'; }},
                    BadFile{"TooShort", [](std::string& f) { f.resize(16); }},
                    BadFile{"BitsOffsetPastTheEnd", [](std::string& f) { Put32(f, 10, 5000); }},
                    BadFile{"BitsOffsetInsideTheHeader", [](std::string& f) { Put32(f, 10, 30); }},
                    BadFile{"UnknownHeaderSize", [](std::string& f) { Put32(f, 14, 41); }},
                    BadFile{"ZeroWidth", [](std::string& f) { Put32(f, 18, 0); }},
                    BadFile{"NegativeWidth", [](std::string& f) { Put32(f, 18, 0xFFFFFFFF); }},
                    BadFile{"ZeroHeight", [](std::string& f) { Put32(f, 22, 0); }},
                    BadFile{"HugeHeight", [](std::string& f) { Put32(f, 22, 0x10000000); }},
                    BadFile{"TwoPlanes", [](std::string& f) { Put16(f, 26, 2); }},
                    BadFile{"ThreeBits", [](std::string& f) { Put16(f, 28, 3); }},
                    BadFile{"UnknownCompression", [](std::string& f) { Put32(f, 30, 7); }},
                    BadFile{"RleOfTheWrongDepth", [](std::string& f) { Put32(f, 30, 1); }},
                    BadFile{"MoreColoursThanBits", [](std::string& f) { Put32(f, 46, 17); }},
                    BadFile{"ColourTableRunsIntoBits", [](std::string& f) { Put32(f, 46, 16); }},
                    BadFile{"BitsCutShort", [](std::string& f) { f.resize(f.size() - 1); }}),
    [](const testing::TestParamInfo<BadFile>& i) { return std::string(i.param.name); });

TEST(Dib, PackedDibWithAHeaderLargerThanTheBlockIsRefused)
{
    std::string packed = FourBit().Packed();
    DibInfo dib;
    std::string error;
    EXPECT_TRUE(ParsePackedDib(packed.data(), packed.size(), &dib, &error)) << error;
    // 30 bytes end inside the 40-byte info header, so the size must be checked before the fields
    // are relied on.
    EXPECT_FALSE(ParsePackedDib(packed.data(), 30, &dib, &error));
}

TEST(Dib, CreateDIBitmapAndStretchDIBitsDrawTheFile)
{
    const std::string file = FourBit().File();
    const auto* info = reinterpret_cast<const BITMAPINFO*>(file.data() + 14);
    const void* bits = file.data() + 14 + 40 + 16;
    TestCanvas canvas(3, 2);
    HBITMAP bmp = CreateDIBitmap(canvas.dc(), &info->bmiHeader, CBM_INIT, bits, info, DIB_RGB_COLORS);
    ASSERT_NE(bmp, nullptr);
    EXPECT_EQ(BitmapImage(bmp)->pixel(0, 0), 0xFFFF0000u);
    HDC mem = CreateCompatibleDC(canvas.dc());
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(canvas.dc(), 0, 0, 3, 2, mem, 0, 0, SRCCOPY);
    EXPECT_EQ(canvas.At(2, 0), RGB(0, 0, 255));
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(bmp);

    TestCanvas stretched(6, 4);
    // The result counts source rows, 2, not the 4 drawn. Each pixel doubles both ways, so (5, 3)
    // shows source (2, 1), index 2, green, and (4, 1) shows (2, 0), blue.
    EXPECT_EQ(StretchDIBits(stretched.dc(), 0, 0, 6, 4, 0, 0, 3, 2, bits, info, DIB_RGB_COLORS, SRCCOPY), 2);
    EXPECT_EQ(stretched.At(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(stretched.At(5, 3), RGB(0, 255, 0));
    EXPECT_EQ(stretched.At(4, 1), RGB(0, 0, 255));
}

TEST(Dib, CreateDIBitmapStaysInsideAFileReadIntoMovableMemory)
{
    // As symbol drawing does: the whole file in one block, the info header
    // 14 bytes in. A file whose bits are cut short is refused, not overread.
    for (int cut : {0, 3}) {
        std::string file = FourBit().File();
        // Without 3 bytes the file is 75 long and holds 5 of the 8 bytes of pixel bits that start
        // at 70.
        file.resize(file.size() - std::size_t(cut));
        // CreateDIBitmap gets pointers and no length, so the size of this block is the bound it
        // must keep to.
        HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, file.size());
        auto* base = static_cast<char*>(GlobalLock(mem));
        std::memcpy(base, file.data(), file.size());
        const auto* info = reinterpret_cast<const BITMAPINFO*>(base + 14);
        HBITMAP bmp = CreateDIBitmap(nullptr, &info->bmiHeader, CBM_INIT, base + 14 + 40 + 16, info, DIB_RGB_COLORS);
        EXPECT_EQ(bmp != nullptr, cut == 0) << cut;
        DeleteObject(bmp);
        GlobalUnlock(mem);
        GlobalFree(mem);
    }
}

TEST(Dib, BitmapResourcesLoadByIdAndName)
{
    RegisterBitmapResource(179, FourBit().File());
    RegisterBitmapResource("PATTERN", FourBit().File());
    HBITMAP a = LoadBitmapResource(179);
    HBITMAP b = LoadBitmapResource("PATTERN");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Equal files under two keys still load as separate bitmaps, each deleted on its own.
    EXPECT_NE(a, b);
    EXPECT_EQ(BitmapImage(a)->width(), 3);
    EXPECT_EQ(LoadBitmapResource(180), nullptr);
    DeleteObject(a);
    DeleteObject(b);
}

}  // namespace
