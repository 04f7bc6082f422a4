/*
 * Reads Windows bitmaps in memory and decodes them to 32-bit pixels. ParseBmpFile finds the bits
 * by the file header's offset and ParsePackedDib by working out the length of header, masks and
 * colour table; both then hand over to ParseDib, which does the checking and fills a DibInfo.
 * DibToPixels relies on those checks and does not repeat them, so give it only a DibInfo from a
 * parse that returned true. The DibInfo points into the caller's bits, which must stay alive until
 * the pixels are decoded.
 */
#include "platform/gdi/winapi/dib.h"

#include <cstring>

namespace {

constexpr std::size_t kFileHeaderSize = 14;
// Larger bitmaps are refused: their pixels would not fit in memory anyway.
constexpr std::int64_t kMaxPixels = std::int64_t(1) << 28;
// The bytes of an uncompressed bitmap bound its pixels; runs do not (a few
// escape bytes can span any size), so a compressed bitmap, which only
// symbols and patterns are, is held to a far smaller size.
constexpr std::int64_t kMaxCompressedPixels = std::int64_t(1) << 22;

// Built byte by byte, so the data needs no alignment and the host's byte order does not matter.
// The top byte is widened first because shifting it as an int could run into the sign bit.
std::uint32_t Read32(const BYTE* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t Read16(const BYTE* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// Returns false so that a check can report and leave in one statement; `error` may be null.
bool Fail(std::string* error, const char* what)
{
    if (error)
        *error = what;
    return false;
}

// Position and width of a colour mask's bits.
void MaskShape(std::uint32_t mask, int* shift, int* bits)
{
    *shift = 0;
    *bits = 0;
    // Without this return a zero mask would keep the first loop running forever. For 0x7C00 the
    // result is shift 10 and 5 bits.
    if (!mask)
        return;
    while (!(mask & 1)) {
        mask >>= 1;
        ++*shift;
    }
    while (mask & 1) {
        mask >>= 1;
        ++*bits;
    }
}

std::uint32_t ScaleChannel(std::uint32_t v, int bits)
{
    if (bits <= 0)
        return 0;
    // Wider channels keep their top 8 bits.
    if (bits >= 8)
        return (v >> (bits - 8)) & 0xFF;
    // Repeat the bits so that the full range maps to 0..255.
    std::uint32_t out = 0;
    int have = 0;
    // For 5 bits, 31 becomes 1023 after two rounds and then 1023 >> 2 = 255, while 16 becomes 528
    // >> 2 = 132. A plain shift would leave full intensity at 248.
    while (have < 8) {
        out = (out << bits) | v;
        have += bits;
    }
    return (out >> (have - 8)) & 0xFF;
}

// Plays the run-length stream into `out`. Pixels that the stream jumps over or never reaches are
// not written, so they keep what the caller's buffer held before.
void DecodeRle(const DibInfo& dib, std::uint32_t* out, std::size_t stride)
{
    const bool rle4 = dib.compression == 2;
    const BYTE* p = dib.bits;
    const BYTE* end = dib.bits + dib.bitsSize;
    int x = 0;
    int row = 0;   // counted from the bottom
    auto put = [&](int index) {
        // Pixels outside the bitmap are dropped but still advance x, so an overlong run cannot
        // write past its row. An index beyond the colour table gives black.
        if (x < dib.width && row < dib.height) {
            const int y = dib.height - 1 - row;
            out[std::size_t(y) * stride + std::size_t(x)] =
                0xFF000000u | (index < dib.colourCount ? dib.colours[index] : 0u);
        }
        ++x;
    };
    // Every code takes two bytes; a stream that ends early just ends the picture.
    while (end - p >= 2 && row < dib.height) {
        const int count = p[0];
        const int value = p[1];
        p += 2;
        if (count > 0) {
            // In RLE4 the two halves of the byte alternate, high one first: count 5 with value
            // 0x12 gives 1, 2, 1, 2, 1.
            for (int i = 0; i < count; ++i)
                put(rle4 ? ((i & 1) ? (value & 0x0F) : (value >> 4)) : value);
            continue;
        }
        if (value == 0) {          // end of line
            x = 0;
            ++row;
        } else if (value == 1) {   // end of bitmap
            break;
        } else if (value == 2) {   // delta
            // The next two bytes move the position right and up; x is not reset, unlike at the end
            // of a line.
            if (end - p < 2)
                break;
            x += p[0];
            row += p[1];
            p += 2;
        } else {                   // absolute run of `value` pixels
            // Absolute runs are padded to an even length: 5 pixels of RLE4 take 3 bytes and are
            // stored in 4.
            const std::size_t bytes = rle4 ? (std::size_t(value) + 1) / 2 : std::size_t(value);
            const std::size_t padded = (bytes + 1) & ~std::size_t(1);
            // Only the unpadded length is required, so a last run without its padding byte is
            // still decoded; the step after it is limited to what remains.
            if (std::size_t(end - p) < bytes)
                break;
            for (int i = 0; i < value; ++i)
                put(rle4 ? ((i & 1) ? (p[i / 2] & 0x0F) : (p[i / 2] >> 4)) : p[i]);
            p += std::min(padded, std::size_t(end - p));
        }
    }
}

}  // namespace

// Rows are padded to whole 32-bit words: 5 pixels of 24 bits are 15 bytes and take 16.
std::size_t DibStride(int width, int bitCount)
{
    return ((std::size_t(width) * std::size_t(bitCount) + 31) / 32) * 4;
}

// `headerSize` must cover the header, any masks after it and the colour table, since all three are
// checked against it. `bits` is a separate range, so the two need not be adjacent.
bool ParseDib(const void* header, std::size_t headerSize, const void* bits, std::size_t bitsSize, DibInfo* out,
              std::string* error)
{
    const BYTE* h = static_cast<const BYTE*>(header);
    if (!h || headerSize < 4)
        return Fail(error, "bitmap header is missing");
    const std::uint32_t size = Read32(h);
    if (size != 12 && size != 40 && size != 52 && size != 56 && size != 64 && size != 108 && size != 124)
        return Fail(error, "bitmap header has an unknown size");
    if (headerSize < size)
        return Fail(error, "bitmap header is cut short");

    // Filled in a local copy, so `*out` is untouched when a check fails.
    DibInfo dib;
    std::int64_t width, height;
    int planes;
    std::size_t entrySize = 4;
    std::uint32_t clrUsed = 0;
    std::uint32_t sizeImage = 0;
    // The 12-byte header has unsigned 16-bit sizes, so it cannot be top-down, and its colour
    // entries take 3 bytes instead of 4.
    if (size == 12) {
        width = Read16(h + 4);
        height = Read16(h + 6);
        planes = Read16(h + 8);
        dib.bitCount = Read16(h + 10);
        entrySize = 3;
    } else {
        // Goes through a signed 32-bit value so that a negative height stays negative; in 64 bits
        // it can later be negated even at the smallest 32-bit value.
        width = static_cast<std::int32_t>(Read32(h + 4));
        height = static_cast<std::int32_t>(Read32(h + 8));
        planes = Read16(h + 12);
        dib.bitCount = Read16(h + 14);
        dib.compression = Read32(h + 16);
        sizeImage = Read32(h + 20);
        clrUsed = Read32(h + 32);
    }
    if (planes != 1)
        return Fail(error, "bitmap has more than one plane");
    const int bc = dib.bitCount;
    if (bc != 1 && bc != 4 && bc != 8 && bc != 16 && bc != 24 && bc != 32)
        return Fail(error, "bitmap has an unsupported bit count");
    switch (dib.compression) {
    case 0:   // BI_RGB
        break;
    case 1:   // BI_RLE8
        if (bc != 8)
            return Fail(error, "RLE8 bitmap must have 8 bits per pixel");
        break;
    case 2:   // BI_RLE4
        if (bc != 4)
            return Fail(error, "RLE4 bitmap must have 4 bits per pixel");
        break;
    case 3:   // BI_BITFIELDS
        if (bc != 16 && bc != 32)
            return Fail(error, "bit-field bitmap must have 16 or 32 bits per pixel");
        break;
    default:
        return Fail(error, "bitmap has an unsupported compression");
    }
    if (width <= 0 || height == 0)
        return Fail(error, "bitmap has no pixels");
    if (height < 0) {
        if (dib.compression == 1 || dib.compression == 2)
            return Fail(error, "compressed bitmap cannot run top-down");
        dib.topDown = true;
        height = -height;
    }
    const bool compressed = dib.compression == 1 || dib.compression == 2;
    // The limits on each side come first and keep the product within 64 bits. They also keep the
    // later size and index arithmetic in range.
    if (width > 0x7FFFFFFF / 4 || height > 0x7FFFFFFF / 4 || width * height > kMaxPixels
        || (compressed && width * height > kMaxCompressedPixels))
        return Fail(error, "bitmap is too large");
    dib.width = static_cast<int>(width);
    dib.height = static_cast<int>(height);

    std::size_t pos = size;
    // A 40-byte header is followed by its masks, which push the colour table back by 12 bytes;
    // longer headers hold them inside, at offset 40.
    if (dib.compression == 3) {
        if (size == 40) {
            if (headerSize - pos < 12)
                return Fail(error, "bitmap colour masks are cut short");
            for (int i = 0; i < 3; ++i)
                dib.masks[i] = Read32(h + pos + 4 * i);
            pos += 12;
        } else {
            for (int i = 0; i < 3; ++i)
                dib.masks[i] = Read32(h + 40 + 4 * i);
        }
    } else if (bc == 16) {
        // 16-bit pixels without masks of their own are 5-5-5, with the top bit unused.
        dib.masks[0] = 0x7C00;
        dib.masks[1] = 0x03E0;
        dib.masks[2] = 0x001F;
    }

    std::uint32_t entries = clrUsed;
    if (bc <= 8) {
        const std::uint32_t full = 1u << bc;
        // A count of 0 means a full table, such as 256 entries for 8 bits. A shorter table is
        // allowed, and DibToPixels and DecodeRle check indices against it.
        if (entries == 0)
            entries = full;
        if (entries > full)
            return Fail(error, "bitmap colour table is longer than its bit count allows");
    } else if (entries > 256) {
        // Optional table of a true-colour bitmap: not used for its pixels.
        return Fail(error, "bitmap colour table is too long");
    }
    // Dividing the space left, instead of multiplying the count, cannot overflow.
    if ((headerSize - pos) / entrySize < entries)
        return Fail(error, "bitmap colour table is cut short");
    if (bc <= 8) {
        dib.colourCount = static_cast<int>(entries);
        for (std::uint32_t i = 0; i < entries; ++i) {
            const BYTE* e = h + pos + i * entrySize;
            // Entries are stored blue, green, red and become 0x00RRGGBB; a fourth byte is ignored.
            dib.colours[i] = (std::uint32_t(e[2]) << 16) | (std::uint32_t(e[1]) << 8) | e[0];
        }
    }

    if (!bits)
        return Fail(error, "bitmap has no bits");
    if (dib.compression == 1 || dib.compression == 2) {
        // The length of compressed data cannot be told from the size in pixels, so the header's
        // figure is used when it is smaller than what is there, and the decoder stops at that end.
        std::size_t n = bitsSize;
        if (sizeImage != 0 && sizeImage < n)
            n = sizeImage;
        dib.bitsSize = n;
    } else {
        const std::size_t needed = DibStride(dib.width, bc) * std::size_t(dib.height);
        if (bitsSize < needed)
            return Fail(error, "bitmap bits are cut short");
        dib.bitsSize = needed;
    }
    dib.bits = static_cast<const BYTE*>(bits);
    *out = dib;
    return true;
}

// Only works out where the bits start. This has to agree with how ParseDib lays out masks and
// table, or the bits would be read from the wrong place.
bool ParsePackedDib(const void* data, std::size_t size, DibInfo* out, std::string* error)
{
    const BYTE* p = static_cast<const BYTE*>(data);
    if (!p || size < 4)
        return Fail(error, "bitmap header is missing");
    // The bits follow the header, the masks and the colour table.
    const std::uint32_t hsize = Read32(p);
    if (hsize < 12 || hsize > size)
        return ParseDib(p, size, p, 0, out, error);   // reports the header's fault
    std::size_t offset = hsize;
    int bitCount;
    std::uint32_t entries = 0;
    if (hsize == 12) {
        bitCount = Read16(p + 10);
    } else if (hsize >= 40) {
        bitCount = Read16(p + 14);
        if (Read32(p + 16) == 3 && hsize == 40)
            offset += 12;
        entries = Read32(p + 32);
    } else {
        return ParseDib(p, size, p, 0, out, error);
    }
    // The same default as in ParseDib: a 40-byte header with 8 bits and a count of 0 puts the bits
    // at 40 + 256 * 4 = 1064.
    if (bitCount <= 8 && bitCount > 0 && entries == 0)
        entries = 1u << bitCount;
    const std::size_t entrySize = hsize == 12 ? 3 : 4;
    if (entries > 256 || offset + std::size_t(entries) * entrySize > size)
        return Fail(error, "bitmap colour table is cut short");
    offset += std::size_t(entries) * entrySize;
    return ParseDib(p, offset, p + offset, size - offset, out, error);
}

bool ParseBmpFile(const void* data, std::size_t size, DibInfo* out, std::string* error)
{
    const BYTE* p = static_cast<const BYTE*>(data);
    if (!p || size < kFileHeaderSize + 4)
        return Fail(error, "bitmap file is too short");
    if (p[0] != 'B' || p[1] != 'M')
        return Fail(error, "bitmap file does not start with \"BM\"");
    const std::uint32_t offBits = Read32(p + 10);
    const std::uint32_t hsize = Read32(p + kFileHeaderSize);
    // This check also keeps the subtraction below from wrapping around.
    if (offBits < kFileHeaderSize + 4 || offBits > size)
        return Fail(error, "bitmap file's bits offset lies outside the file");
    if (hsize > offBits - kFileHeaderSize)
        return Fail(error, "bitmap file's bits offset lies inside its header");
    // The header and colour table must lie before the bits.
    return ParseDib(p + kFileHeaderSize, offBits - kFileHeaderSize, p + offBits, size - offBits, out, error);
}

// Writes rows top first, whichever way the bitmap is stored. `stride` counts pixels, not bytes,
// and must be at least the width.
void DibToPixels(const DibInfo& dib, std::uint32_t* out, std::size_t stride)
{
    if (dib.compression == 1 || dib.compression == 2) {
        DecodeRle(dib, out, stride);
        return;
    }
    const std::size_t srcStride = DibStride(dib.width, dib.bitCount);
    int shift[3], bits[3];
    for (int i = 0; i < 3; ++i)
        MaskShape(dib.masks[i], &shift[i], &bits[i]);
    for (int y = 0; y < dib.height; ++y) {
        const int srcRow = dib.topDown ? y : dib.height - 1 - y;
        const BYTE* s = dib.bits + std::size_t(srcRow) * srcStride;
        std::uint32_t* d = out + std::size_t(y) * stride;
        for (int x = 0; x < dib.width; ++x) {
            std::uint32_t c = 0;
            switch (dib.bitCount) {
            case 1:
            case 4:
            case 8: {
                const int bc = dib.bitCount;
                const std::size_t bit = std::size_t(x) * bc;
                // The leftmost pixel sits in the highest bits: at 4 bits, x = 2 reads the high
                // half of byte 1 and x = 3 the low half.
                const int index = (s[bit / 8] >> (8 - bc - int(bit % 8))) & ((1 << bc) - 1);
                c = index < dib.colourCount ? dib.colours[index] : 0;
                break;
            }
            case 16:
            case 32: {
                const std::uint32_t v = dib.bitCount == 16 ? Read16(s + 2 * x) : Read32(s + 4 * x);
                // Plain 32-bit pixels already have the layout wanted; their top byte is dropped,
                // not taken as alpha.
                if (dib.bitCount == 32 && dib.compression == 0) {
                    c = v & 0xFFFFFF;
                } else {
                    const std::uint32_t r = ScaleChannel((v & dib.masks[0]) >> shift[0], bits[0]);
                    const std::uint32_t g = ScaleChannel((v & dib.masks[1]) >> shift[1], bits[1]);
                    const std::uint32_t b = ScaleChannel((v & dib.masks[2]) >> shift[2], bits[2]);
                    c = (r << 16) | (g << 8) | b;
                }
                break;
            }
            case 24:
                c = (std::uint32_t(s[3 * x + 2]) << 16) | (std::uint32_t(s[3 * x + 1]) << 8) | s[3 * x];
                break;
            }
            // The top byte is set for each pixel, so the result is opaque.
            d[x] = 0xFF000000u | c;
        }
    }
}
