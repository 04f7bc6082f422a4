#pragma once

// The about box (template 100 "About Tovrin"): the program's picture and
// its credits scrolling in the static control 32796, ten milliseconds a
// step, from the moment the box opens until it goes.

#include "app/shell/CCreditsCtrl.h"

#include "platform/base/CString.h"
#include "platform/ui/framework/CDialog.h"

class CAboutDlg : public CDialog {
    DECLARE_DYNAMIC(CAboutDlg)
public:
    CAboutDlg();

    CCreditsCtrl m_credits;
    CString m_strCredits;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnDestroy();

    DECLARE_MESSAGE_MAP()
};

// The credits text: the application title as the top-level title, the
// program's four lines, the shield, the contact text and the closing
// paragraph, lines separated by "|".
CString BuildAboutCredits();
