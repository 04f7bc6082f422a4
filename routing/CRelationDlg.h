#pragma once

// The dialog of the relation parameters (template 1015, "Relation"): how
// far the Relation method reaches from its positions, in link steps ("Max
// level", bounded by the road graph's node count through the spin control)
// and in path length ("Max length", in the display unit the label names),
// and in which direction links are followed ("Go out" along their travel
// direction, "Come in" against it). At least one of the two bounds and at
// least one of the two directions stay checked; OK refuses a checked length
// that is not above 0.

#include "platform/base/CString.h"
#include "platform/ui/framework/CDialog.h"
#include "platform/ui/framework/CEdit.h"
#include "platform/ui/framework/CSpinButtonCtrl.h"

class CDataExchange;

// Template and controls.
inline constexpr UINT IDD_RELATION = 1015;
inline constexpr UINT IDC_RELATION_MAX_LENGTH_ON = 152;
inline constexpr UINT IDC_RELATION_MAX_LEVEL_ON = 153;
inline constexpr UINT IDC_RELATION_GO_OUT = 154;
inline constexpr UINT IDC_RELATION_COME_IN = 155;
inline constexpr UINT IDC_RELATION_MAX_LENGTH = 156;
inline constexpr UINT IDC_RELATION_MAX_LEVEL = 157;
inline constexpr UINT IDC_RELATION_SPIN = 158;
inline constexpr UINT IDC_RELATION_UNIT = 1000;

// Adds template 1015 to the program's dialog templates.
void RegisterRelationTemplate();

class CRelationDlg : public CDialog {
    DECLARE_DYNAMIC(CRelationDlg)
public:
    // The unit code (2 to 15) of the max length names the unit label; any
    // other code leaves it empty.
    explicit CRelationDlg(BYTE unit, CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    int m_nMaxLevelUpper = 1; // upper end of the spin control's range
    BYTE m_bUnit;
    CEdit m_editMaxLevel;
    CEdit m_editMaxLength;
    CSpinButtonCtrl m_spin;
    BOOL m_bGoOut = TRUE;
    BOOL m_bComeIn = TRUE;
    BOOL m_bMaxLengthOn = FALSE;
    double m_dMaxLength = 0.0;
    int m_nMaxLevel = 1;
    BOOL m_bMaxLevelOn = TRUE;
    CString m_strUnitLabel;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnMaxLength();
    void OnMaxLevel();
    void OnGoOut();
    void OnComeIn();

    DECLARE_MESSAGE_MAP()
};
