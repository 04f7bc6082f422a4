/*
 * Decides whether a map's own folder holds a notice with the text OpenStreetMap in it.
 */
#include "app/print/mapattribution.h"

#include "platform/base/winpath.h"

#include <fstream>
#include <string>

namespace {

constexpr std::size_t kLongestNotice = 64 * 1024;

} // namespace

bool MapHasOsmAttribution(const CString& mapListPath)
{
    const std::string map = mapListPath.str();
    const std::string folder = map.substr(0, FileNamePosition(map));
    std::ifstream notice(ResolvePath((folder + ATTRIBUTION_FILE_NAME).c_str()), std::ios::binary);
    if (!notice)
        return false;
    std::string text(kLongestNotice, '\0');
    notice.read(text.data(), static_cast<std::streamsize>(text.size()));
    // gcount is the number of bytes really read; the unused rest of the buffer is cut off before
    // the search.
    text.resize(static_cast<std::size_t>(notice.gcount()));
    return text.find("OpenStreetMap") != std::string::npos;
}
