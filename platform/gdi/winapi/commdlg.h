#pragma once

// The common print and page-setup dialogs (PrintDlg, PageSetupDlg) over the
// printers of printers.h, with their records, flags and extended errors.
//
// With PD_RETURNDEFAULT / PSD_RETURNDEFAULT no dialog is shown: the records
// receive new DEVMODE and DEVNAMES blocks for the default printer (their
// handles must be 0), and the page-setup record its paper size and the
// printer's minimum margins. Otherwise the dialog starts from the blocks the
// record holds (or the default printer) and on OK writes the choice back
// into them (or into new blocks when there were none); Cancel leaves the
// record as it was. With a person to answer (ModalHook::IsInteractive) the
// print dialog is Qt's and the page-setup dialog a window of printer, paper,
// orientation and margins (Qt's serves only system queues); without one
// they end at once with their default button, OK. The framework's classes (CPrintDialog,
// CPageSetupDialog) put ModalHook's scripted answers in front of them.
//
// What OK does in every case (CompletePrintDlg, CompletePageSetupDlg): the
// blocks name the chosen printer and its settings; a page range is kept
// inside nMinPage..nMaxPage; PD_RETURNDC / PD_RETURNIC give a DC of the
// chosen printer; the page-setup margins are raised to the minimum margins
// (the record's with PSD_MINMARGINS, else the printer's, which are returned)
// and its paper size is filled in, all in thousandths of an inch or, with
// PSD_INHUNDREDTHSOFMILLIMETERS, hundredths of a millimetre.
//
// Kept: the records' fields that carry settings, the flags below, the
// no-printer warning (unless PD_NOWARNING / PSD_NOWARNING) and
// CommDlgExtendedError.
// Left out: hook procedures, dialog templates, help, the network button,
// print to file as a separate option (the PDF printer is a printer).

#include "platform/base/wintypes.h"

// The dialogs' resource ids, by which ModalHook's scripted answers find them.
inline constexpr UINT PRINTDLGORD = 1538;
inline constexpr UINT PRNSETUPDLGORD = 1539;
inline constexpr UINT PAGESETUPDLGORD = 1546;

inline constexpr DWORD PD_ALLPAGES = 0x00000000;
inline constexpr DWORD PD_SELECTION = 0x00000001;
inline constexpr DWORD PD_PAGENUMS = 0x00000002;
inline constexpr DWORD PD_NOSELECTION = 0x00000004;
inline constexpr DWORD PD_NOPAGENUMS = 0x00000008;
inline constexpr DWORD PD_COLLATE = 0x00000010;
inline constexpr DWORD PD_PRINTTOFILE = 0x00000020;
inline constexpr DWORD PD_PRINTSETUP = 0x00000040;
inline constexpr DWORD PD_NOWARNING = 0x00000080;
inline constexpr DWORD PD_RETURNDC = 0x00000100;
inline constexpr DWORD PD_RETURNIC = 0x00000200;
inline constexpr DWORD PD_RETURNDEFAULT = 0x00000400;
inline constexpr DWORD PD_SHOWHELP = 0x00000800;
inline constexpr DWORD PD_USEDEVMODECOPIES = 0x00040000;
inline constexpr DWORD PD_USEDEVMODECOPIESANDCOLLATE = 0x00040000;
inline constexpr DWORD PD_DISABLEPRINTTOFILE = 0x00080000;
inline constexpr DWORD PD_HIDEPRINTTOFILE = 0x00100000;

inline constexpr DWORD PSD_DEFAULTMINMARGINS = 0x00000000;
inline constexpr DWORD PSD_INWININIINTLMEASURE = 0x00000000;
inline constexpr DWORD PSD_MINMARGINS = 0x00000001;
inline constexpr DWORD PSD_MARGINS = 0x00000002;
inline constexpr DWORD PSD_INTHOUSANDTHSOFINCHES = 0x00000004;
inline constexpr DWORD PSD_INHUNDREDTHSOFMILLIMETERS = 0x00000008;
inline constexpr DWORD PSD_DISABLEMARGINS = 0x00000010;
inline constexpr DWORD PSD_DISABLEPRINTER = 0x00000020;
inline constexpr DWORD PSD_NOWARNING = 0x00000080;
inline constexpr DWORD PSD_DISABLEORIENTATION = 0x00000100;
inline constexpr DWORD PSD_DISABLEPAPER = 0x00000200;
inline constexpr DWORD PSD_RETURNDEFAULT = 0x00000400;

inline constexpr DWORD CDERR_GENERALCODES = 0x0000;
inline constexpr DWORD CDERR_STRUCTSIZE = 0x0001;
inline constexpr DWORD CDERR_MEMALLOCFAILURE = 0x0009;
inline constexpr DWORD PDERR_RETDEFFAILURE = 0x1003;
inline constexpr DWORD PDERR_NODEFAULTPRN = 0x1008;
inline constexpr DWORD PDERR_CREATEICFAILURE = 0x100A;
inline constexpr DWORD PDERR_PRINTERNOTFOUND = 0x100B;

// The print dialog's record (holds handles and a DC; not stored).
struct PRINTDLG {
    DWORD lStructSize;
    HWND hwndOwner;
    HGLOBAL hDevMode;
    HGLOBAL hDevNames;
    HDC hDC;
    DWORD Flags;
    WORD nFromPage;
    WORD nToPage;
    WORD nMinPage;
    WORD nMaxPage;
    WORD nCopies;
    LPARAM lCustData;
};
using PRINTDLGA = PRINTDLG;
using LPPRINTDLG = PRINTDLG*;

// The page-setup dialog's record; sizes and margins in the units of the flags.
struct PAGESETUPDLG {
    DWORD lStructSize;
    HWND hwndOwner;
    HGLOBAL hDevMode;
    HGLOBAL hDevNames;
    DWORD Flags;
    POINT ptPaperSize;
    RECT rtMinMargin;
    RECT rtMargin;
    LPARAM lCustData;
};
using PAGESETUPDLGA = PAGESETUPDLG;
using LPPAGESETUPDLG = PAGESETUPDLG*;

// TRUE for OK; FALSE for Cancel (CommDlgExtendedError 0) or a failure.
BOOL PrintDlg(PRINTDLG* pd);
BOOL PageSetupDlg(PAGESETUPDLG* psd);
// Why the last dialog call failed; 0 after OK or Cancel.
DWORD CommDlgExtendedError();

// Where the page-setup dialog starts: without PSD_MARGINS the record's
// margins are not read and the dialog starts from DefaultPageMargins.
void StartPageSetupDlg(PAGESETUPDLG* psd);
// The margins a page starts from, in the record's units: 25 mm on every side
// of a paper measured in millimetres (printing.h: IsMetricPaper), 1 inch on
// others. The paper is the one of the record's blocks, or the default
// printer's.
RECT DefaultPageMargins(const PAGESETUPDLG& psd);
// Whether the page-setup window shows the record's margins in millimetres
// (on a paper measured in them) rather than inches, whatever units the
// record counts them in.
BOOL ShowsMarginsInMillimetres(const PAGESETUPDLG& psd);
// A margin of the record in millimetres or inches, and such a value back in
// the record's units.
double MarginAsShown(const PAGESETUPDLG& psd, LONG margin, BOOL millimetres);
LONG MarginFromShown(const PAGESETUPDLG& psd, double shown, BOOL millimetres);
// What OK does (see above); FALSE with CommDlgExtendedError set when the
// record names no printer or memory cannot be had.
BOOL CompletePrintDlg(PRINTDLG* pd);
BOOL CompletePageSetupDlg(PAGESETUPDLG* psd);
