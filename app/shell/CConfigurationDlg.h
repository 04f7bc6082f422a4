#pragma once

// The configuration dialog of a map (template 138 "Configuration"): the
// display unit and the folder that the attribute rows' pictures and media
// files are taken from. It edits the map document only when OK is pressed;
// the search bar writes the values into the map's ".cfg" when the map
// window closes.
//
// The interface choice ("&Vietnamese", "&English") is a hidden, disabled
// group: the program has one interface, and the value goes back unchanged.

#include "platform/base/CString.h"
#include "platform/ui/framework/CComboBox.h"
#include "platform/ui/framework/CDialog.h"

class CTovrinDoc;

// The display units in the order of their indexes (unit code = index + 2).
inline constexpr int kDisplayUnitCount = 14;
extern const char* const kDisplayUnitNames[kDisplayUnitCount];

class CConfigurationDlg : public CDialog {
    DECLARE_DYNAMIC(CConfigurationDlg)
public:
    explicit CConfigurationDlg(CTovrinDoc* pDocument, CWnd* pParent = nullptr);

    CTovrinDoc* m_pDocument;
    CComboBox m_unitCombo;
    // The checked button of the group from 1010; -1 for none.
    int m_nInterface = -1;
    CString m_strMediaDirectory;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    // ">>": the folder browser; a folder picked there becomes the media
    // directory shown.
    void OnBrowse();

    DECLARE_MESSAGE_MAP()
};
