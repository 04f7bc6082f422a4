#pragma once

// Printing with device contexts: the printer settings records that the
// framework keeps in movable memory (DEVMODE: paper, orientation, copies,
// resolution; DEVNAMES: driver, printer and port names), printer DCs made
// with CreateDC from them, and the print job calls StartDoc, StartPage,
// EndPage, EndDoc and AbortDoc.
//
// Printers are those of printers.h: the machine's print queues and the PDF
// printer, which writes each document to a PDF file (the port of its
// DEVNAMES, or DOCINFO's output file when StartDoc gives one). A printer DC
// answers GetDeviceCaps for the printable area of its paper at its
// resolution; its drawing goes through a QPainter on the printer between
// StartDoc and EndDoc and does nothing outside a document.
//
// Kept: the DEVMODE layout of 148 bytes and the fields printing reads
// (orientation, paper code or paper length and width, copies, collation,
// print quality in dots per inch); DEVNAMES with its offsets and the
// default-printer flag; job numbers and the SP_ERROR failures; a document
// file that replaces another only when EndDoc succeeds.
// Left out: driver-private DEVMODE bytes (kept, never read), paper sources,
// duplex, colour modes, scaling, ResetDC, escapes, banding, spooler queries.
//
// Printer DCs need the GUI application's fonts: until the program's
// application object exists CreateDC makes none (CanCreatePrinterDC).

#include "platform/base/wintypes.h"
#include "platform/gdi/winapi/printers.h"
#include "platform/gdi/winapi/wingdi.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------
// Records

inline constexpr int CCHDEVICENAME = 32;
inline constexpr int CCHFORMNAME = 32;

#pragma pack(push, 1)

// Printer settings, kept in movable memory (the hDevMode of the print and
// page-setup dialogs), possibly followed by dmDriverExtra private bytes.
//
// OFFSET SIZE DESCRIPTION
//      0   32 dmDeviceName     printer name (NUL-terminated unless 32 characters long)
//     32    2 dmSpecVersion    0x0400
//     34    2 dmDriverVersion
//     36    2 dmSize           bytes of this public part (148)
//     38    2 dmDriverExtra    private bytes after it
//     40    4 dmFields         DM_ bits naming the fields that hold a value
//     44    2 dmOrientation    DMORIENT_PORTRAIT 1, DMORIENT_LANDSCAPE 2
//     46    2 dmPaperSize      DMPAPER_ code
//     48    2 dmPaperLength    paper length in 0.1 mm (portrait), overrides the code
//     50    2 dmPaperWidth     paper width in 0.1 mm (portrait), overrides the code
//     52    2 dmScale          percent
//     54    2 dmCopies
//     56    2 dmDefaultSource
//     58    2 dmPrintQuality   dots per inch when positive, DMRES_ levels when negative
//     60    2 dmColor          DMCOLOR_MONOCHROME 1, DMCOLOR_COLOR 2
//     62    2 dmDuplex
//     64    2 dmYResolution    vertical dots per inch
//     66    2 dmTTOption
//     68    2 dmCollate        DMCOLLATE_TRUE 1
//     70   32 dmFormName
//    102    2 dmLogPixels
//    104    4 dmBitsPerPel
//    108    4 dmPelsWidth
//    112    4 dmPelsHeight
//    116    4 dmDisplayFlags
//    120    4 dmDisplayFrequency
//    124   24 dmICMMethod, dmICMIntent, dmMediaType, dmDitherType, dmReserved1, dmReserved2
struct DEVMODE {
    CHAR dmDeviceName[CCHDEVICENAME];
    WORD dmSpecVersion;
    WORD dmDriverVersion;
    WORD dmSize;
    WORD dmDriverExtra;
    DWORD dmFields;
    SHORT dmOrientation;
    SHORT dmPaperSize;
    SHORT dmPaperLength;
    SHORT dmPaperWidth;
    SHORT dmScale;
    SHORT dmCopies;
    SHORT dmDefaultSource;
    SHORT dmPrintQuality;
    SHORT dmColor;
    SHORT dmDuplex;
    SHORT dmYResolution;
    SHORT dmTTOption;
    SHORT dmCollate;
    CHAR dmFormName[CCHFORMNAME];
    WORD dmLogPixels;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmDisplayFlags;
    DWORD dmDisplayFrequency;
    DWORD dmICMMethod;
    DWORD dmICMIntent;
    DWORD dmMediaType;
    DWORD dmDitherType;
    DWORD dmReserved1;
    DWORD dmReserved2;
};
static_assert(sizeof(DEVMODE) == 148);
static_assert(offsetof(DEVMODE, dmFields) == 40);
static_assert(offsetof(DEVMODE, dmOrientation) == 44);
static_assert(offsetof(DEVMODE, dmCopies) == 54);
static_assert(offsetof(DEVMODE, dmPrintQuality) == 58);
static_assert(offsetof(DEVMODE, dmCollate) == 68);
static_assert(offsetof(DEVMODE, dmFormName) == 70);
static_assert(offsetof(DEVMODE, dmBitsPerPel) == 104);
using DEVMODEA = DEVMODE;
using LPDEVMODE = DEVMODE*;

// The names of a printer, kept in movable memory (the hDevNames of the print
// and page-setup dialogs): four offsets in characters from the start of the
// block to NUL-terminated strings that follow the header.
//
// OFFSET SIZE DESCRIPTION
//      0    2 wDriverOffset   driver name ("winspool")
//      2    2 wDeviceOffset   printer name
//      4    2 wOutputOffset   port; for the PDF printer the file it writes
//      6    2 wDefault        DN_DEFAULTPRN when these name the default printer
struct DEVNAMES {
    WORD wDriverOffset;
    WORD wDeviceOffset;
    WORD wOutputOffset;
    WORD wDefault;
};
static_assert(sizeof(DEVNAMES) == 8);
static_assert(offsetof(DEVNAMES, wDefault) == 6);
using LPDEVNAMES = DEVNAMES*;

#pragma pack(pop)

// What StartDoc is told about the document (holds pointers; not stored).
struct DOCINFO {
    int cbSize;
    LPCSTR lpszDocName;
    LPCSTR lpszOutput;     // a file to print to, or NULL
    LPCSTR lpszDatatype;
    DWORD fwType;
};
using DOCINFOA = DOCINFO;
using LPDOCINFO = DOCINFO*;

// ---------------------------------------------------------------------------
// Constants

inline constexpr WORD DM_SPECVERSION = 0x0400;

inline constexpr DWORD DM_ORIENTATION = 0x00000001;
inline constexpr DWORD DM_PAPERSIZE = 0x00000002;
inline constexpr DWORD DM_PAPERLENGTH = 0x00000004;
inline constexpr DWORD DM_PAPERWIDTH = 0x00000008;
inline constexpr DWORD DM_SCALE = 0x00000010;
inline constexpr DWORD DM_COPIES = 0x00000100;
inline constexpr DWORD DM_DEFAULTSOURCE = 0x00000200;
inline constexpr DWORD DM_PRINTQUALITY = 0x00000400;
inline constexpr DWORD DM_COLOR = 0x00000800;
inline constexpr DWORD DM_DUPLEX = 0x00001000;
inline constexpr DWORD DM_YRESOLUTION = 0x00002000;
inline constexpr DWORD DM_TTOPTION = 0x00004000;
inline constexpr DWORD DM_COLLATE = 0x00008000;
inline constexpr DWORD DM_FORMNAME = 0x00010000;

inline constexpr SHORT DMORIENT_PORTRAIT = 1;
inline constexpr SHORT DMORIENT_LANDSCAPE = 2;

inline constexpr SHORT DMPAPER_LETTER = 1;
inline constexpr SHORT DMPAPER_TABLOID = 3;
inline constexpr SHORT DMPAPER_LEDGER = 4;
inline constexpr SHORT DMPAPER_LEGAL = 5;
inline constexpr SHORT DMPAPER_STATEMENT = 6;
inline constexpr SHORT DMPAPER_EXECUTIVE = 7;
inline constexpr SHORT DMPAPER_A3 = 8;
inline constexpr SHORT DMPAPER_A4 = 9;
inline constexpr SHORT DMPAPER_A5 = 11;
inline constexpr SHORT DMPAPER_B4 = 12;
inline constexpr SHORT DMPAPER_B5 = 13;
inline constexpr SHORT DMPAPER_ENV_10 = 20;
inline constexpr SHORT DMPAPER_ENV_DL = 27;
inline constexpr SHORT DMPAPER_ENV_C5 = 28;
inline constexpr SHORT DMPAPER_USER = 256;

inline constexpr SHORT DMRES_DRAFT = -1;
inline constexpr SHORT DMRES_LOW = -2;
inline constexpr SHORT DMRES_MEDIUM = -3;
inline constexpr SHORT DMRES_HIGH = -4;

inline constexpr SHORT DMCOLOR_MONOCHROME = 1;
inline constexpr SHORT DMCOLOR_COLOR = 2;
inline constexpr SHORT DMCOLLATE_FALSE = 0;
inline constexpr SHORT DMCOLLATE_TRUE = 1;

inline constexpr WORD DN_DEFAULTPRN = 0x0001;

inline constexpr int SP_ERROR = -1;

// ---------------------------------------------------------------------------
// Print jobs

// Starts a document on a printer DC: its job number (> 0), or SP_ERROR when
// the DC is no printer DC, a document is already running, or the printer
// (or the PDF file's folder) cannot take it.
int StartDoc(HDC hdc, const DOCINFO* info);
// Begins the next page: > 0, or SP_ERROR outside a document or while a
// page is open.
int StartPage(HDC hdc);
// Ends the page: > 0, or SP_ERROR when the page could not be printed (the
// document should then be aborted).
int EndPage(HDC hdc);
// Ends the document; the PDF printer's file is replaced only now. > 0, or
// SP_ERROR when it cannot be finished (a file that was there stays whole).
int EndDoc(HDC hdc);
// Drops the document: nothing is printed and no file is written.
int AbortDoc(HDC hdc);

// ---------------------------------------------------------------------------
// Printer settings in movable memory

// TRUE once printer DCs can be made: the program's GUI application exists.
BOOL CanCreatePrinterDC();

// The names a DEVNAMES block holds; nothing when the block does not hold
// together (offsets outside it, a name without its NUL).
struct DeviceNames {
    std::string driver;
    std::string device;
    std::string output;
    bool isDefault = false;
};
std::optional<DeviceNames> ReadDevNames(HGLOBAL hDevNames);
// One of those names (&DeviceNames::device...); empty when the block does not
// hold together.
std::string DevNamesField(HGLOBAL hDevNames, std::string DeviceNames::*field);
// A new DEVNAMES block; 0 when memory cannot be had.
HGLOBAL CreateDevNames(const DeviceNames& names);
// The number of DEVMODE bytes of a block that may be read (its dmSize and
// dmDriverExtra cut to the block); 0 when it holds no DEVMODE.
std::size_t DevModeBytes(HGLOBAL hDevMode);

// The settings of a DEVMODE as printing uses them.
struct PrintSettings {
    SHORT paperCode = 0;      // DMPAPER_ code, 0 for a paper given by its size
    int paperWidth = 2100;    // portrait width and length in 0.1 mm
    int paperLength = 2970;
    bool landscape = false;
    int copies = 1;
    bool collate = false;
    int dpi = 600;
};
// The printer's own settings.
PrintSettings DefaultPrintSettings(const PrinterDescription& printer);
// The printer's settings changed by the fields of `dm` that are set and
// hold sensible values; `bytes` is how much of `dm` may be read.
PrintSettings ApplyDevMode(const PrinterDescription& printer, const DEVMODE* dm, std::size_t bytes);
// Writes the settings into a DEVMODE for the printer (a new block when
// `hDevMode` is 0, else that block, grown when too small, keeping its
// private bytes). The block, or 0 when memory cannot be had.
HGLOBAL StoreDevMode(HGLOBAL hDevMode, const PrinterDescription& printer, const PrintSettings& settings);
// The same for DEVNAMES.
HGLOBAL StoreDevNames(HGLOBAL hDevNames, const DeviceNames& names);
// The printer named by a DEVNAMES block, with its settings from the DEVMODE
// block (0: the printer's defaults) and the port; nothing when the names do
// not hold together or name no printer.
struct ChosenPrinter {
    PrinterDescription printer;
    PrintSettings settings;
    std::string output;
};
std::optional<ChosenPrinter> ReadChosenPrinter(HGLOBAL hDevNames, HGLOBAL hDevMode);
// DEVMODE and DEVNAMES blocks for a printer and its settings; the port of
// `output` ("" for the printer's own). FALSE when memory cannot be had (the
// blocks are then as they were).
BOOL StoreChosenPrinter(HGLOBAL* hDevNames, HGLOBAL* hDevMode, const ChosenPrinter& chosen);

// A DC for the printer named by the two blocks (the framework's
// AfxCreateDC); NULL when they name no printer or hold no settings that can
// be read. hDevMode may be 0 for the printer's own defaults.
HDC AfxCreateDC(HGLOBAL hDevNames, HGLOBAL hDevMode);
// Copies of the two blocks (0 for a block that is 0 or cannot be copied).
HGLOBAL CopyGlobalBlock(HGLOBAL block);

// The portrait size in 0.1 mm of a paper code; FALSE for a code not known.
BOOL GetPaperSize(SHORT paperCode, int* width, int* length);
// The code of the paper of that portrait size (within 1 mm); 0 when none.
SHORT FindPaperCode(int width, int length);
// Whether a paper (portrait width and length in 0.1 mm) is measured in
// millimetres, as A4 is with its sides of whole millimetres; Letter and the
// other papers of inches are not.
bool IsMetricPaper(int width, int length);
// The paper codes that printing knows, and their names ("A4", "Letter").
std::vector<SHORT> GetPaperCodes();
const char* GetPaperName(SHORT paperCode);

// ---------------------------------------------------------------------------
// Test hooks

// EndPage of page `page` (from 1) of the next document fails; 0 ends it.
void SetEndPageFailure(int page);
