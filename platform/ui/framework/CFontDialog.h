#pragma once

// The framework's font dialog: the desktop's font chooser, with the text
// colour and the underline and strike-out effects when CF_EFFECTS is given
// (the print engine's text objects use it).
//
// The dialog starts on the LOGFONT given (CF_INITTOLOGFONTSTRUCT) and the
// colour in m_cf.rgbColors; OK leaves the chosen font in m_lf (its height
// in screen pixels, as CF_SCREENFONTS fonts are), its size in tenths of a
// point in m_cf.iPointSize and the colour in m_cf.rgbColors. The face is
// the name of an installed family of this machine.
//
// A queued answer of the modal hook (FONTDLGORD) sets m_lf and
// m_cf.rgbColors to what the user picks and presses IDOK or IDCANCEL.
//
// Kept: GetCurrentFont, GetFaceName, GetSize, GetColor, GetWeight, IsBold,
// IsItalic, IsUnderline, IsStrikeOut, m_cf, m_lf.
// Left out: printer fonts (CF_PRINTERFONTS lists the screen's), size
// limits, style names, hooks, help, the Apply button.

#include "platform/ui/framework/CCommonDialog.h"
#include "platform/ui/winapi/commdlg.h"

class CDC;

class CFontDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CFontDialog)
public:
    explicit CFontDialog(LOGFONT* lplfInitial = nullptr, DWORD dwFlags = CF_EFFECTS | CF_SCREENFONTS,
                         CDC* pdcPrinter = nullptr, CWnd* pParentWnd = nullptr);

    INT_PTR DoModal() override;

    void GetCurrentFont(LOGFONT* lplf) const;
    CString GetFaceName() const;
    int GetSize() const;
    COLORREF GetColor() const;
    int GetWeight() const;
    BOOL IsStrikeOut() const;
    BOOL IsUnderline() const;
    BOOL IsBold() const;
    BOOL IsItalic() const;

    CHOOSEFONT m_cf{};
    LOGFONT m_lf{};

private:
    BOOL AcceptChoice();
    BOOL AskUser(HWND owner);
};
