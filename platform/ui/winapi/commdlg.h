#pragma once

// The records and flags of the common dialogs (files, colours, fonts) with
// the values of 32-bit Windows, and the ids by which the modal hook knows
// them (the platform's dialog templates of those dialogs), and the functions
// that show the desktop's own dialogs for them. The records are kept in
// memory only.
//
// Left out of the functions: templates, help, the hooks' other messages,
// several files at once (OFN_ALLOWMULTISELECT), CommDlgExtendedError.

#include "platform/gdi/winapi/wingdi.h"
#include "platform/ui/winapi/uitypes.h"

// ---- The modal hook's ids of the common dialogs --------------------------------
inline constexpr UINT FILEOPENORD = 1536;  // the open and the save dialog
inline constexpr UINT FONTDLGORD = 1543;
inline constexpr UINT DLG_COLOR = 10;

// ---- Files -----------------------------------------------------------------------
inline constexpr DWORD OFN_READONLY = 0x00000001;
inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
inline constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
inline constexpr DWORD OFN_SHOWHELP = 0x00000010;
inline constexpr DWORD OFN_ENABLEHOOK = 0x00000020;
inline constexpr DWORD OFN_NOVALIDATE = 0x00000100;
inline constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
inline constexpr DWORD OFN_EXTENSIONDIFFERENT = 0x00000400;
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
inline constexpr DWORD OFN_CREATEPROMPT = 0x00002000;
inline constexpr DWORD OFN_NOREADONLYRETURN = 0x00008000;
inline constexpr DWORD OFN_EXPLORER = 0x00080000;
inline constexpr DWORD OFN_NODEREFERENCELINKS = 0x00100000;
inline constexpr DWORD OFN_LONGNAMES = 0x00200000;
inline constexpr DWORD OFN_ENABLESIZING = 0x00800000;

// A file dialog's hook (OFN_ENABLEHOOK): each name the user chooses is
// offered to it as WM_NOTIFY with an OFNOTIFY of code CDN_FILEOK, lpOFN
// holding the choice; a nonzero result refuses it and the dialog stays open.
// The desktop's dialog is no window of the program's, so hdlg is NULL.
using LPOFNHOOKPROC = UINT_PTR (*)(HWND hdlg, UINT message, WPARAM wParam, LPARAM lParam);

struct OPENFILENAME;

inline constexpr UINT CDN_FIRST = 0U - 601U;
inline constexpr UINT CDN_FILEOK = CDN_FIRST - 5;

struct OFNOTIFY {
    NMHDR hdr;
    OPENFILENAME* lpOFN;
    LPSTR pszFile;
};

struct OPENFILENAME {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCSTR lpstrFilter;      // pairs of texts, each ended by a NUL, the list by two
    LPSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;      // from 1
    LPSTR lpstrFile;
    DWORD nMaxFile;
    LPSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCSTR lpstrInitialDir;
    LPCSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;        // where the file name starts in lpstrFile
    WORD nFileExtension;     // where its extension starts (after the point)
    LPCSTR lpstrDefExt;
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
};

// ---- Colours ---------------------------------------------------------------------
inline constexpr DWORD CC_RGBINIT = 0x00000001;
inline constexpr DWORD CC_FULLOPEN = 0x00000002;
inline constexpr DWORD CC_PREVENTFULLOPEN = 0x00000004;
inline constexpr DWORD CC_SHOWHELP = 0x00000008;
inline constexpr DWORD CC_ENABLEHOOK = 0x00000010;
inline constexpr DWORD CC_SOLIDCOLOR = 0x00000080;
inline constexpr DWORD CC_ANYCOLOR = 0x00000100;

struct CHOOSECOLOR {
    DWORD lStructSize;
    HWND hwndOwner;
    HWND hInstance;
    COLORREF rgbResult;
    COLORREF* lpCustColors;  // 16 colours
    DWORD Flags;
    LPARAM lCustData;
    void* lpfnHook;
    LPCSTR lpTemplateName;
};

// ---- Fonts -----------------------------------------------------------------------
inline constexpr DWORD CF_SCREENFONTS = 0x00000001;
inline constexpr DWORD CF_PRINTERFONTS = 0x00000002;
inline constexpr DWORD CF_BOTH = CF_SCREENFONTS | CF_PRINTERFONTS;
inline constexpr DWORD CF_SHOWHELP = 0x00000004;
inline constexpr DWORD CF_INITTOLOGFONTSTRUCT = 0x00000040;
inline constexpr DWORD CF_USESTYLE = 0x00000080;
inline constexpr DWORD CF_EFFECTS = 0x00000100;
inline constexpr DWORD CF_APPLY = 0x00000200;
inline constexpr DWORD CF_ANSIONLY = 0x00000400;
inline constexpr DWORD CF_NOVECTORFONTS = 0x00000800;
inline constexpr DWORD CF_NOSIMULATIONS = 0x00001000;
inline constexpr DWORD CF_LIMITSIZE = 0x00002000;
inline constexpr DWORD CF_FIXEDPITCHONLY = 0x00004000;
inline constexpr DWORD CF_WYSIWYG = 0x00008000;
inline constexpr DWORD CF_FORCEFONTEXIST = 0x00010000;
inline constexpr DWORD CF_SCALABLEONLY = 0x00020000;
inline constexpr DWORD CF_TTONLY = 0x00040000;
inline constexpr DWORD CF_NOFACESEL = 0x00080000;
inline constexpr DWORD CF_NOSTYLESEL = 0x00100000;
inline constexpr DWORD CF_NOSIZESEL = 0x00200000;

struct CHOOSEFONT {
    DWORD lStructSize;
    HWND hwndOwner;
    HDC hDC;
    LOGFONT* lpLogFont;
    INT iPointSize;          // tenths of a point
    DWORD Flags;
    COLORREF rgbColors;      // the text colour, with CF_EFFECTS
    LPARAM lCustData;
    void* lpfnHook;
    LPCSTR lpTemplateName;
    HINSTANCE hInstance;
    LPSTR lpszStyle;
    WORD nFontType;
    INT nSizeMin;
    INT nSizeMax;
};

// ---- The dialogs -------------------------------------------------------------------
// The desktop's colour chooser over hwndOwner, titled "Color", starting on
// rgbResult with CC_RGBINIT (black otherwise) and on the 16 custom colours
// of lpCustColors, into which the user's changes are written back whether
// the dialog is accepted or not. TRUE with the choice in rgbResult for OK;
// FALSE for Cancel, and at once when nobody can answer
// (ModalHook::IsInteractive).
BOOL ChooseColor(CHOOSECOLOR* cc);

// The desktop's font chooser over hwndOwner, titled "Font", starting on
// *lpLogFont with CF_INITTOLOGFONTSTRUCT; with CF_EFFECTS it offers
// underline, strike-out and the text colour (the 16 colours of the
// Windows dialog, and rgbColors when it is none of them). TRUE for OK with
// the chosen installed family, size (lfHeight in screen pixels, iPointSize
// in tenths of a point), weight and italic in *lpLogFont (its other fields
// kept) and, with CF_EFFECTS, the effects and rgbColors; FALSE for Cancel,
// and at once when nobody can answer (ModalHook::IsInteractive).
BOOL ChooseFont(CHOOSEFONT* cf);
// The display's pixels per inch (LOGPIXELSY, 96 when it says none), in
// which ChooseFont's lfHeight is.
int ScreenPixelsPerInch();

// The desktop's dialogs for a file to open or a name to save under, over
// hwndOwner, titled lpstrTitle ("Open" or "Save As" without one). They
// offer the filters of lpstrFilter (a pattern matches either letter case,
// "*.*" every file) starting on nFilterIndex, and start on the name in
// lpstrFile (in its folder) or in lpstrInitialDir; lpstrDefExt is added to
// a name typed without an extension. An open dialog with OFN_FILEMUSTEXIST
// takes existing files only; the other checks the flags ask for, and the
// question before replacing a file, are left to the hook. TRUE for OK with
// the chosen path of this machine in lpstrFile and the filter in
// nFilterIndex; FALSE for Cancel, when the path does not fit nMaxFile, and
// at once when nobody can answer (ModalHook::IsInteractive).
BOOL GetOpenFileName(OPENFILENAME* ofn);
BOOL GetSaveFileName(OPENFILENAME* ofn);
