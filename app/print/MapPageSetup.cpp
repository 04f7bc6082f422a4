/*
 * Reads and writes a map's page setup as one section of a private profile file. Reading is all or
 * nothing: a number that fails its check makes ReadMapPageSetup return a default setup, whose kept
 * flag is false. Writing uses the same keys and units, and does nothing unless kept is set.
 */
#include "app/print/MapPageSetup.h"

#include "app/print/mapprint.h"

#include "platform/base/profile.h"

#include <cerrno>
#include <cstdlib>

namespace {

constexpr const char* kSection = "Page Setup";
// Papers from a stamp to a roll two metres long, in 0.1 mm.
constexpr long kSmallestPaper = 100;
constexpr long kLargestPaper = 20000;
// In the order of RECT's members; the reader and the writer both index the margins this way.
constexpr const char* kMarginKeys[4] = {"Left Margin", "Top Margin", "Right Margin", "Bottom Margin"};

// The key's whole value as a number within [low, high]; FALSE when it is
// missing, is no number or lies outside.
bool ReadNumber(const char* file, const char* key, long low, long high, long* value)
{
    char text[32] = {};
    ::GetPrivateProfileString(kSection, key, "", text, sizeof text, file);
    if (!text[0])
        return false;
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an old error would otherwise reject a
    // good number.
    errno = 0;
    const long number = std::strtol(text, &end, 10);
    // The end check refuses trailing text: "210mm" stops at the m and fails.
    if (errno != 0 || *end != '\0' || number < low || number > high)
        return false;
    *value = number;
    return true;
}

// The paper as it lies, in thousandths of an inch.
long LyingWidth(const MapPageSetup& s) { return (s.landscape ? s.paperLength : s.paperWidth) * 1000L / 254; }
// An inch is 254 tenths of a millimetre. Paper of 2100 by 2970 lying landscape is 11692 wide and
// 8267 long, fractions dropped.
long LyingLength(const MapPageSetup& s) { return (s.landscape ? s.paperWidth : s.paperLength) * 1000L / 254; }

} // namespace

MapPageSetup ReadMapPageSetup(const char* file)
{
    MapPageSetup s;
    char printer[256] = {};
    ::GetPrivateProfileString(kSection, "Printer", "", printer, sizeof printer, file);
    long width = 0;
    long length = 0;
    long landscape = 0;
    long across = 0;
    long down = 0;
    long contents = 0;
    if (!ReadNumber(file, "Paper Width", kSmallestPaper, kLargestPaper, &width) ||
        !ReadNumber(file, "Paper Length", kSmallestPaper, kLargestPaper, &length) ||
        !ReadNumber(file, "Landscape", 0, 1, &landscape) ||
        !ReadNumber(file, "Pages Across", MAP_PRINT_MIN_PAGES, MAP_PRINT_MAX_PAGES, &across) ||
        !ReadNumber(file, "Pages Down", MAP_PRINT_MIN_PAGES, MAP_PRINT_MAX_PAGES, &down) ||
        !ReadNumber(file, "Contents", MAP_PRINT_WHOLE_MAP, MAP_PRINT_SCREEN_AREA, &contents))
        return MapPageSetup{};
    // The printer name has no check of its own, so a missing one reads as empty and does not spoil
    // the section.
    s.printer = printer;
    s.paperWidth = static_cast<int>(width);
    s.paperLength = static_cast<int>(length);
    s.landscape = landscape != 0;
    long margins[4] = {};
    // The upper limit, 78740, is the largest paper in thousandths of an inch; it also keeps the
    // sums below far from overflow.
    for (int i = 0; i < 4; ++i)
        if (!ReadNumber(file, kMarginKeys[i], 0, kLargestPaper * 1000L / 254, &margins[i]))
            return MapPageSetup{};
    s.margins = RECT{static_cast<LONG>(margins[0]), static_cast<LONG>(margins[1]), static_cast<LONG>(margins[2]),
                     static_cast<LONG>(margins[3])};
    // Opposite margins that add up to exactly the paper's size are refused as well, since nothing
    // would be left to print on.
    if (s.margins.left + s.margins.right >= LyingWidth(s) || s.margins.top + s.margins.bottom >= LyingLength(s))
        return MapPageSetup{};
    s.pagesAcross = static_cast<int>(across);
    s.pagesDown = static_cast<int>(down);
    s.areaMode = static_cast<int>(contents);
    // Set only here, after the last check, so a kept setup read from the file has passed them all.
    s.kept = true;
    return s;
}

BOOL WriteMapPageSetup(const char* file, const MapPageSetup& setup)
{
    // Having nothing to save counts as success, and a section already in the file stays as it is.
    if (!setup.kept)
        return TRUE;
    bool written = true;
    auto write = [&](const char* key, long value) {
        const std::string text = std::to_string(value);
        // The call stands before the && so that one failed key does not stop the remaining keys
        // from being written.
        written = ::WritePrivateProfileString(kSection, key, text.c_str(), file) && written;
    };
    written = ::WritePrivateProfileString(kSection, "Printer", setup.printer.c_str(), file) && written;
    write("Paper Width", setup.paperWidth);
    write("Paper Length", setup.paperLength);
    write("Landscape", setup.landscape ? 1 : 0);
    const LONG margins[4] = {setup.margins.left, setup.margins.top, setup.margins.right, setup.margins.bottom};
    for (int i = 0; i < 4; ++i)
        write(kMarginKeys[i], margins[i]);
    write("Pages Across", setup.pagesAcross);
    write("Pages Down", setup.pagesDown);
    write("Contents", setup.areaMode);
    return written ? TRUE : FALSE;
}
