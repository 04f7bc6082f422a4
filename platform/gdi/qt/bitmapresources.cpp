/*
 * Holds BMP files in memory by key, turns them into bitmaps on request, and can write a 24-bit BMP
 * file from a colour function. Numbers and names share one map, a number being stored as "#" and
 * its digits, so id 5 and the name "#5" reach the same entry.
 */
#include "platform/gdi/winapi/bitmapresources.h"

#include "platform/gdi/winapi/dib.h"
#include "platform/gdi/qt/qtgdi.h"

#include <map>

namespace {

std::map<std::string, std::string>& Resources()
{
    static std::map<std::string, std::string> resources;
    return resources;
}

std::string IdKey(UINT id) { return "#" + std::to_string(id); }

HBITMAP Load(const std::string& key)
{
    auto it = Resources().find(key);
    if (it == Resources().end())
        return nullptr;
    // The stored bytes are parsed anew on each load, so registering a key again affects later
    // loads only.
    return CreateBitmapFromBmpFile(it->second.data(), it->second.size());
}

}  // namespace

void RegisterBitmapResource(UINT id, std::string bmpFile) { Resources()[IdKey(id)] = std::move(bmpFile); }

void RegisterBitmapResource(const char* name, std::string bmpFile)
{
    if (name)
        Resources()[name] = std::move(bmpFile);
}

HBITMAP LoadBitmapResource(UINT id) { return Load(IdKey(id)); }

HBITMAP LoadBitmapResource(const char* name) { return name ? Load(name) : nullptr; }

HBITMAP CreateBitmapFromBmpFile(const void* data, std::size_t size)
{
    DibInfo dib;
    if (!ParseBmpFile(data, size, &dib, nullptr))
        return nullptr;
    QImage img(dib.width, dib.height, QImage::Format_RGB32);
    if (img.isNull())
        return nullptr;
    // A new QImage has undefined pixels, so it starts as opaque black.
    img.fill(0xFF000000u);
    // The row stride is passed in 32-bit pixels, not bytes.
    DibToPixels(dib, reinterpret_cast<std::uint32_t*>(img.bits()), std::size_t(img.bytesPerLine() / 4));
    return CreateBitmapFromImage(img);
}

namespace {

void PutLittleEndian(std::string& out, DWORD value, int bytes)
{
    // Lowest byte first, as BMP requires: 54 in four bytes is 36 00 00 00 in hexadecimal.
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

} // namespace

std::string MakeBitmapFile(int width, int height, const std::function<COLORREF(int, int)>& colourAt)
{
    // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16.
    const int rowBytes = (width * 3 + 3) & ~3;
    const DWORD imageBytes = static_cast<DWORD>(rowBytes * height);
    std::string out;
    out += "BM";
    // The file header takes 14 bytes and the info header 40. There is no palette at 24 bits, so
    // the pixels start at byte 54.
    PutLittleEndian(out, 14 + 40 + imageBytes, 4);
    PutLittleEndian(out, 0, 4);
    PutLittleEndian(out, 14 + 40, 4);
    PutLittleEndian(out, 40, 4);
    PutLittleEndian(out, static_cast<DWORD>(width), 4);
    PutLittleEndian(out, static_cast<DWORD>(height), 4);
    PutLittleEndian(out, 1, 2);
    PutLittleEndian(out, 24, 2);
    PutLittleEndian(out, 0, 4);
    PutLittleEndian(out, imageBytes, 4);
    PutLittleEndian(out, 2835, 4);
    PutLittleEndian(out, 2835, 4);
    PutLittleEndian(out, 0, 4);
    PutLittleEndian(out, 0, 4);
    // A positive height in the header means that the bottom row comes first, while colourAt counts
    // y from the top.
    for (int y = height - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            const COLORREF c = colourAt(x, y);
            // BMP stores blue, green, red.
            row.push_back(static_cast<char>(GetBValue(c)));
            row.push_back(static_cast<char>(GetGValue(c)));
            row.push_back(static_cast<char>(GetRValue(c)));
        }
        row.resize(static_cast<std::size_t>(rowBytes), '\0');
        out += row;
    }
    return out;
}
