/*
 * Keeps BMP files in memory by key and parses the stored bytes anew on each load. Registering a
 * key again replaces its file; an unknown key or a file that does not parse loads as null.
 */
#include "platform/gdi/bitmapresources.h"

#include "platform/gdi/dib.h"
#include "platform/gdi/qtgdi.h"

#include <map>

namespace {

std::map<std::string, std::string>& Resources()
{
    static std::map<std::string, std::string> resources;
    return resources;
}

// Numbers share the map with names: 12 is stored as "#12", so the name "#12" finds it too.
std::string IdKey(UINT id) { return "#" + std::to_string(id); }

HBITMAP Load(const std::string& key)
{
    auto it = Resources().find(key);
    if (it == Resources().end())
        return nullptr;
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
    img.fill(0xFF000000u);
    // The row step is passed in pixels, hence the division by the 4 bytes of an RGB32 pixel.
    DibToPixels(dib, reinterpret_cast<std::uint32_t*>(img.bits()), std::size_t(img.bytesPerLine() / 4));
    return CreateBitmapFromImage(img);
}
