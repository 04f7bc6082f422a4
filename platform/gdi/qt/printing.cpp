/*
 * Turns the DEVMODE and DEVNAMES blocks of the Win32 print interface into printer settings and
 * device contexts, and writes chosen settings back into such blocks. A static object installs
 * MakePrinterDC as the printer DC factory, and AfxCreateDC reaches it through CreateDC with what
 * it read from the two blocks. ApplyDevMode lays the readable, flagged fields of a DEVMODE over
 * the printer's defaults, both for new DCs and for ReadChosenPrinter; StoreChosenPrinter goes the
 * other way. Block sizes are checked before fields or strings are read. The job functions,
 * StartDoc to AbortDoc, find the PrinterContext behind the HDC and pass the call on.
 */
#include "platform/gdi/winapi/printing.h"

#include "platform/base/globalmem.h"
#include "platform/gdi/qt/PrinterContext.h"
#include "platform/gdi/qt/qtgdi.h"

#include <QGuiApplication>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

struct PaperEntry {
    SHORT code;
    int width;   // portrait, 0.1 mm
    int length;
    const char* name;
};

// Lookups take the first match from the top. Ledger is Tabloid with its sides swapped and needs
// its own entry, because no lookup here turns a sheet round.
const PaperEntry kPapers[] = {
    {DMPAPER_A4, 2100, 2970, "A4"},
    {DMPAPER_A3, 2970, 4200, "A3"},
    {DMPAPER_A5, 1480, 2100, "A5"},
    {DMPAPER_B4, 2570, 3640, "B4 (JIS)"},
    {DMPAPER_B5, 1820, 2570, "B5 (JIS)"},
    {DMPAPER_LETTER, 2159, 2794, "Letter"},
    {DMPAPER_LEGAL, 2159, 3556, "Legal"},
    {DMPAPER_TABLOID, 2794, 4318, "Tabloid"},
    {DMPAPER_LEDGER, 4318, 2794, "Ledger"},
    {DMPAPER_STATEMENT, 1397, 2159, "Statement"},
    {DMPAPER_EXECUTIVE, 1841, 2667, "Executive"},
    {DMPAPER_ENV_10, 1048, 2413, "Envelope #10"},
    {DMPAPER_ENV_DL, 1100, 2200, "Envelope DL"},
    {DMPAPER_ENV_C5, 1620, 2290, "Envelope C5"},
};

// Paper sizes and resolutions beyond these are taken for mistakes.
constexpr int kMinPaper = 100;     // 1 cm
// Sizes taken from a DEVMODE stay below 32767 this way, so FillDevMode can cast them back to SHORT
// without loss.
constexpr int kMaxPaper = 30000;   // 3 m
constexpr int kMinDpi = 72;
constexpr int kMaxDpi = 2400;
// Test printers keep whole pages in memory.
constexpr int kMaxImageDpi = 300;
constexpr int kMaxCopies = 9999;

// A field that ends exactly at `bytes` is still readable.
bool ReadableField(std::size_t bytes, std::size_t offset, std::size_t size) { return offset + size <= bytes; }

// The block's bytes as a string starting at `offset`, when a NUL ends it
// inside the block.
std::optional<std::string> StringAt(const char* block, std::size_t size, std::size_t offset)
{
    // Must come first: for an offset past the end, `size - offset` would wrap to a huge count and
    // memchr would search outside the block.
    if (offset >= size)
        return std::nullopt;
    const void* end = std::memchr(block + offset, '\0', size - offset);
    if (!end)
        return std::nullopt;
    return std::string(block + offset, static_cast<const char*>(end));
}

// The driver name plays no part; the device name alone selects the printer. Gives nullptr without
// a GUI application, without a device name or for a printer that FindPrinter does not know.
HDC MakePrinterDC(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODE* init, bool infoOnly)
{
    if (!CanCreatePrinterDC() || !device)
        return nullptr;
    const std::optional<PrinterDescription> printer = FindPrinter(device);
    if (!printer)
        return nullptr;
    // A DEVMODE given by pointer is read up to its own size; one that starts
    // a movable block is also held to the block.
    std::size_t bytes = 0;
    if (init) {
        bytes = std::size_t(init->dmSize) + init->dmDriverExtra;
        if (HGLOBAL h = GlobalHandle(init))
            bytes = std::min(bytes, GlobalSize(h));
        // ApplyDevMode reads public fields only, so the private bytes are taken out of the count
        // again. With dmSize 156, dmDriverExtra 100 and a block of 200 bytes, the count goes 256,
        // 200, 156; a block of 120 bytes leaves 120, and fields beyond that are ignored.
        bytes = std::min<std::size_t>(bytes, init->dmSize);
    }
    const PrintSettings settings = init ? ApplyDevMode(*printer, init, bytes) : DefaultPrintSettings(*printer);
    return new PrinterContext(*printer, settings, output ? output : "", infoOnly);
}

// Installs the factory during static initialisation. The pointer it sets starts as a constant
// nullptr, which is in place before any constructor runs, so the order in which source files are
// initialised cannot undo the installation.
struct FactoryInstaller {
    FactoryInstaller() { SetPrinterDcFactory(&MakePrinterDC); }
} g_factoryInstaller;

// Clears the whole field, then copies at most size - 1 bytes, so the result always ends in a NUL:
// a name of 40 characters in a field of 32 keeps its first 31.
void CopyName(CHAR* field, int size, const std::string& name)
{
    std::memset(field, 0, static_cast<std::size_t>(size));
    std::memcpy(field, name.data(), std::min<std::size_t>(name.size(), static_cast<std::size_t>(size) - 1));
}

}  // namespace

// ---------------------------------------------------------------------------
// Print jobs

int StartDoc(HDC hdc, const DOCINFO* info)
{
    PrinterContext* dc = PrinterContext::FromHandle(hdc);
    if (!dc)
        return SP_ERROR;
    // A null DOCINFO is treated as one that gives neither a document name nor an output.
    return dc->StartDocument(info ? info->lpszDocName : nullptr, info ? info->lpszOutput : nullptr);
}

int StartPage(HDC hdc)
{
    PrinterContext* dc = PrinterContext::FromHandle(hdc);
    return dc ? dc->StartPage() : SP_ERROR;
}

int EndPage(HDC hdc)
{
    PrinterContext* dc = PrinterContext::FromHandle(hdc);
    return dc ? dc->EndPage() : SP_ERROR;
}

int EndDoc(HDC hdc)
{
    PrinterContext* dc = PrinterContext::FromHandle(hdc);
    return dc ? dc->EndDocument() : SP_ERROR;
}

int AbortDoc(HDC hdc)
{
    PrinterContext* dc = PrinterContext::FromHandle(hdc);
    return dc ? dc->AbortDocument() : SP_ERROR;
}

// ---------------------------------------------------------------------------
// Paper

BOOL GetPaperSize(SHORT paperCode, int* width, int* length)
{
    for (const PaperEntry& p : kPapers) {
        if (p.code == paperCode) {
            *width = p.width;
            *length = p.length;
            return TRUE;
        }
    }
    return FALSE;
}

// True when both sides are whole millimetres, as the sizes are in tenths: A4 (2100 x 2970) passes,
// Letter (2159 x 2794) does not.
bool IsMetricPaper(int width, int length) { return width % 10 == 0 && length % 10 == 0; }

std::vector<SHORT> GetPaperCodes()
{
    std::vector<SHORT> codes;
    for (const PaperEntry& p : kPapers)
        codes.push_back(p.code);
    return codes;
}

const char* GetPaperName(SHORT paperCode)
{
    for (const PaperEntry& p : kPapers)
        if (p.code == paperCode)
            return p.name;
    return nullptr;
}

// Allows 1 mm of difference on each side, so 2105 x 2965 is still A4. The sides are compared as
// given: 2970 x 2100 matches nothing and returns 0, the code for a custom size.
SHORT FindPaperCode(int width, int length)
{
    for (const PaperEntry& p : kPapers)
        if (std::abs(p.width - width) <= 10 && std::abs(p.length - length) <= 10)
            return p.code;
    return 0;
}

// ---------------------------------------------------------------------------
// Settings

BOOL CanCreatePrinterDC() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

PrintSettings DefaultPrintSettings(const PrinterDescription& printer)
{
    PrintSettings s;
    s.paperCode = printer.paperCode;
    s.paperWidth = printer.paperWidth;
    s.paperLength = printer.paperLength;
    // An image printer is capped here and again in ApplyDevMode, so neither the defaults nor a
    // DEVMODE can exceed the limit on pages held in memory.
    s.dpi = printer.kind == PrinterKind::Image ? std::min(printer.dpi, kMaxImageDpi) : printer.dpi;
    return s;
}

// Starts from the defaults and replaces a setting only when its flag is set, its bytes lie within
// `bytes` and its value is acceptable. Anything else keeps the default, so a short or odd DEVMODE
// still gives usable settings. The caller must keep the block locked during the call.
PrintSettings ApplyDevMode(const PrinterDescription& printer, const DEVMODE* dm, std::size_t bytes)
{
    PrintSettings s = DefaultPrintSettings(printer);
    if (!dm || !ReadableField(bytes, offsetof(DEVMODE, dmFields), sizeof(dm->dmFields)))
        return s;
    const DWORD fields = dm->dmFields;
    // The fields tested through this are two bytes wide; a wider one would need its own size here.
    auto has = [&](DWORD bit, std::size_t offset) { return (fields & bit) && ReadableField(bytes, offset, 2); };

    if (has(DM_ORIENTATION, offsetof(DEVMODE, dmOrientation)))
        s.landscape = dm->dmOrientation == DMORIENT_LANDSCAPE;
    int w = 0;
    int l = 0;
    // A code missing from the table, such as the DMPAPER_USER that FillDevMode writes for custom
    // sizes, leaves the paper alone, and the explicit length and width below decide.
    if (has(DM_PAPERSIZE, offsetof(DEVMODE, dmPaperSize)) && GetPaperSize(dm->dmPaperSize, &w, &l)) {
        s.paperCode = dm->dmPaperSize;
        s.paperWidth = w;
        s.paperLength = l;
    }
    // A length and width that are set override the paper code.
    if (has(DM_PAPERLENGTH, offsetof(DEVMODE, dmPaperLength)) && has(DM_PAPERWIDTH, offsetof(DEVMODE, dmPaperWidth))) {
        const int length = dm->dmPaperLength;
        const int width = dm->dmPaperWidth;
        // Sizes within 1 mm of the paper chosen so far are taken as that paper, which keeps its
        // code and exact table size. With A4 chosen, 2105 x 2975 changes nothing, while 2159 x
        // 2794 differs by 59 in width and becomes Letter.
        if (length >= kMinPaper && length <= kMaxPaper && width >= kMinPaper && width <= kMaxPaper &&
            (std::abs(width - s.paperWidth) > 10 || std::abs(length - s.paperLength) > 10)) {
            s.paperWidth = width;
            s.paperLength = length;
            s.paperCode = FindPaperCode(width, length);
        }
    }
    if (has(DM_COPIES, offsetof(DEVMODE, dmCopies)) && dm->dmCopies >= 1)
        s.copies = std::min<int>(dm->dmCopies, kMaxCopies);
    if (has(DM_COLLATE, offsetof(DEVMODE, dmCollate)))
        s.collate = dm->dmCollate == DMCOLLATE_TRUE;
    // Zero and negative values are skipped, since Win32 uses negative ones for quality levels
    // rather than dots per inch. A request for 600 gives 300 on an image printer and 600 on
    // others; 50 is raised to 72.
    if (has(DM_PRINTQUALITY, offsetof(DEVMODE, dmPrintQuality)) && dm->dmPrintQuality > 0) {
        const int maxDpi = printer.kind == PrinterKind::Image ? kMaxImageDpi : kMaxDpi;
        s.dpi = std::clamp<int>(dm->dmPrintQuality, kMinDpi, maxDpi);
    }
    return s;
}

namespace {

// Writes the public fields that ApplyDevMode reads back. Width and length are stored as they stand
// in the settings, with landscape carried only by dmOrientation. dmDriverVersion and dmDriverExtra
// are left to the caller.
void FillDevMode(DEVMODE& dm, const PrinterDescription& printer, const PrintSettings& s)
{
    CopyName(dm.dmDeviceName, CCHDEVICENAME, printer.name);
    dm.dmSpecVersion = DM_SPECVERSION;
    dm.dmSize = sizeof(DEVMODE);
    dm.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_COPIES | DM_COLLATE |
                  DM_PRINTQUALITY | DM_YRESOLUTION | DM_COLOR | DM_SCALE;
    dm.dmOrientation = s.landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    dm.dmPaperSize = s.paperCode ? s.paperCode : DMPAPER_USER;
    dm.dmPaperLength = static_cast<SHORT>(s.paperLength);
    dm.dmPaperWidth = static_cast<SHORT>(s.paperWidth);
    dm.dmScale = 100;
    dm.dmCopies = static_cast<SHORT>(s.copies);
    dm.dmPrintQuality = static_cast<SHORT>(s.dpi);
    dm.dmYResolution = static_cast<SHORT>(s.dpi);
    dm.dmColor = DMCOLOR_COLOR;
    dm.dmCollate = s.collate ? DMCOLLATE_TRUE : DMCOLLATE_FALSE;
}

}  // namespace

// Rewrites the given block, enlarging it when it is too small, or allocates one when the handle is
// 0. Returns 0 on failure.
HGLOBAL StoreDevMode(HGLOBAL hDevMode, const PrinterDescription& printer, const PrintSettings& settings)
{
    WORD extra = 0;
    if (hDevMode) {
        // Keep the private bytes of a block that holds a whole DEVMODE.
        const std::size_t size = GlobalSize(hDevMode);
        if (auto* old = static_cast<const DEVMODE*>(GlobalLock(hDevMode))) {
            // The size test comes first because dmSize and dmDriverExtra may be read only once the
            // block is known to hold them. If the private bytes it claims do not fit in the block,
            // `extra` stays 0.
            if (size >= sizeof(DEVMODE) && old->dmSize == sizeof(DEVMODE) &&
                sizeof(DEVMODE) + old->dmDriverExtra <= size)
                extra = old->dmDriverExtra;
            GlobalUnlock(hDevMode);
        }
        if (GlobalSize(hDevMode) < sizeof(DEVMODE) + extra &&
            !GlobalReAlloc(hDevMode, sizeof(DEVMODE) + extra, GMEM_MOVEABLE | GMEM_ZEROINIT))
            return 0;
    } else {
        hDevMode = GlobalAlloc(GHND, sizeof(DEVMODE));
        if (!hDevMode)
            return 0;
    }
    auto* dm = static_cast<DEVMODE*>(GlobalLock(hDevMode));
    if (!dm)
        return 0;
    const DEVMODE kept = *dm;
    *dm = DEVMODE{};
    // The private bytes lie after the structure and were not cleared with it; their count has to
    // be put back or readers would no longer find them.
    dm->dmDriverVersion = kept.dmDriverVersion;
    dm->dmDriverExtra = extra;
    FillDevMode(*dm, printer, settings);
    GlobalUnlock(hDevMode);
    return hDevMode;
}

// Returns copies of the strings, so they stay valid after the block is unlocked. One bad offset or
// unterminated string rejects the whole block.
std::optional<DeviceNames> ReadDevNames(HGLOBAL hDevNames)
{
    const std::size_t size = GlobalSize(hDevNames);
    if (size < sizeof(DEVNAMES))
        return std::nullopt;
    const char* block = static_cast<const char*>(GlobalLock(hDevNames));
    if (!block)
        return std::nullopt;
    DEVNAMES dn;
    std::memcpy(&dn, block, sizeof dn);
    std::optional<DeviceNames> out;
    const auto driver = StringAt(block, size, dn.wDriverOffset);
    const auto device = StringAt(block, size, dn.wDeviceOffset);
    const auto output = StringAt(block, size, dn.wOutputOffset);
    // Offsets count from the start of the block, so one below the header size would read the
    // header itself as text.
    if (driver && device && output && dn.wDriverOffset >= sizeof dn && dn.wDeviceOffset >= sizeof dn &&
        dn.wOutputOffset >= sizeof dn)
        out = DeviceNames{*driver, *device, *output, (dn.wDefault & DN_DEFAULTPRN) != 0};
    GlobalUnlock(hDevNames);
    return out;
}

std::string DevNamesField(HGLOBAL hDevNames, std::string DeviceNames::*field)
{
    const std::optional<DeviceNames> names = ReadDevNames(hDevNames);
    return names ? (*names).*field : std::string();
}

// Lays the strings out behind the header, each with its NUL. For "winspool", "Office" and an empty
// output, the 8-byte header puts them at 8, 17 and 24, 25 bytes in all. Offsets are WORDs, hence
// the limit of 0xFFFF.
HGLOBAL StoreDevNames(HGLOBAL hDevNames, const DeviceNames& names)
{
    const std::size_t bytes = sizeof(DEVNAMES) + names.driver.size() + names.device.size() + names.output.size() + 3;
    if (bytes > 0xFFFF)
        return 0;
    if (hDevNames) {
        if (GlobalSize(hDevNames) != bytes && !GlobalReAlloc(hDevNames, bytes, GMEM_MOVEABLE))
            return 0;
    } else {
        hDevNames = GlobalAlloc(GHND, bytes);
        if (!hDevNames)
            return 0;
    }
    char* block = static_cast<char*>(GlobalLock(hDevNames));
    if (!block)
        return 0;
    DEVNAMES dn;
    std::size_t at = sizeof dn;
    auto put = [&](const std::string& s) {
        const WORD offset = static_cast<WORD>(at);
        std::memcpy(block + at, s.c_str(), s.size() + 1);
        at += s.size() + 1;
        return offset;
    };
    dn.wDriverOffset = put(names.driver);
    dn.wDeviceOffset = put(names.device);
    dn.wOutputOffset = put(names.output);
    dn.wDefault = names.isDefault ? DN_DEFAULTPRN : 0;
    std::memcpy(block, &dn, sizeof dn);
    GlobalUnlock(hDevNames);
    return hDevNames;
}

HGLOBAL CreateDevNames(const DeviceNames& names) { return StoreDevNames(0, names); }

// Counts the bytes of the public part that can be read, the smaller of block size and dmSize.
// Returns 0 when dmFields is not wholly inside, because without the flags no other field can be
// interpreted.
std::size_t DevModeBytes(HGLOBAL hDevMode)
{
    const std::size_t size = GlobalSize(hDevMode);
    if (size < offsetof(DEVMODE, dmFields) + sizeof(DWORD))
        return 0;
    const auto* dm = static_cast<const DEVMODE*>(GlobalLock(hDevMode));
    if (!dm)
        return 0;
    const std::size_t bytes = std::min<std::size_t>(size, dm->dmSize);
    GlobalUnlock(hDevMode);
    return bytes < offsetof(DEVMODE, dmFields) + sizeof(DWORD) ? 0 : bytes;
}

std::optional<ChosenPrinter> ReadChosenPrinter(HGLOBAL hDevNames, HGLOBAL hDevMode)
{
    const std::optional<DeviceNames> names = ReadDevNames(hDevNames);
    if (!names)
        return std::nullopt;
    std::optional<PrinterDescription> printer = FindPrinter(names->device);
    if (!printer)
        return std::nullopt;
    ChosenPrinter chosen{*printer, DefaultPrintSettings(*printer), names->output};
    // With no DEVMODE handle the printer's defaults stand, but a handle to an unusable block fails
    // the whole read.
    if (const std::size_t bytes = DevModeBytes(hDevMode)) {
        const auto* dm = static_cast<const DEVMODE*>(GlobalLock(hDevMode));
        chosen.settings = ApplyDevMode(*printer, dm, bytes);
        GlobalUnlock(hDevMode);
    } else if (hDevMode) {
        return std::nullopt;
    }
    return chosen;
}

// Both handles are replaced only after both blocks have been written, so the caller never receives
// a new handle from a failed call.
BOOL StoreChosenPrinter(HGLOBAL* hDevNames, HGLOBAL* hDevMode, const ChosenPrinter& chosen)
{
    const std::optional<PrinterDescription> def = GetDefaultPrinter();
    const DeviceNames names{"winspool", chosen.printer.name, chosen.output, def && def->name == chosen.printer.name};
    const HGLOBAL oldNames = *hDevNames;
    const HGLOBAL oldMode = *hDevMode;
    const HGLOBAL newMode = StoreDevMode(oldMode, chosen.printer, chosen.settings);
    if (!newMode)
        return FALSE;
    const HGLOBAL newNames = StoreDevNames(oldNames, names);
    if (!newNames) {
        // Only a block allocated during this call is freed; one that was passed in still belongs
        // to the caller.
        if (!oldMode)
            GlobalFree(newMode);
        return FALSE;
    }
    *hDevMode = newMode;
    *hDevNames = newNames;
    return TRUE;
}

HDC AfxCreateDC(HGLOBAL hDevNames, HGLOBAL hDevMode)
{
    const std::optional<DeviceNames> names = ReadDevNames(hDevNames);
    if (!names)
        return nullptr;
    const DEVMODE* dm = nullptr;
    if (hDevMode) {
        if (!DevModeBytes(hDevMode))
            return nullptr;
        // The lock is held until CreateDC returns, since `dm` points into the block while the
        // factory reads it.
        dm = static_cast<const DEVMODE*>(GlobalLock(hDevMode));
    }
    HDC hdc = ::CreateDC(names->driver.c_str(), names->device.c_str(), names->output.c_str(), dm);
    if (dm)
        GlobalUnlock(hDevMode);
    return hdc;
}

// The copy is an independent movable block that the caller has to free.
HGLOBAL CopyGlobalBlock(HGLOBAL block)
{
    if (!block)
        return 0;
    const std::size_t size = GlobalSize(block);
    const void* from = GlobalLock(block);
    if (!from)
        return 0;
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size);
    if (copy) {
        std::memcpy(GlobalLock(copy), from, size);
        GlobalUnlock(copy);
    }
    GlobalUnlock(block);
    return copy;
}

void SetEndPageFailure(int page) { PrinterContext::SetEndPageFailure(page); }
