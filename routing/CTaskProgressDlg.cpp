/*
 * Shows progress and takes a cancel request while a computation keeps the user-interface thread
 * busy. Create disables the owner window and makes the dialog; the computation then sets range,
 * step, status and position, and asks IsCancelRequested from time to time. The position calls and
 * that question run the waiting messages, which is how a click on Cancel reaches OnCancel and sets
 * the flag. DestroyWindow, also reached through the destructor, enables the owner again if Create
 * disabled it.
 */
#include "routing/CTaskProgressDlg.h"

#include "platform/base/CString.h"
#include "platform/ui/framework/CWinApp.h"
#include "platform/ui/winapi/commctrl.h"
#include "platform/ui/framework/ddx.h"
#include "platform/ui/winapi/dialogtemplates.h"
#include "platform/ui/winapi/messagepump.h"
#include "platform/ui/winapi/windowapi.h"

#include <cstdio>
#include <utility>

IMPLEMENT_DYNAMIC(CTaskProgressDlg, CDialog)

namespace {

// The dialog's template, registered when the first progress dialog is made.
void RegisterTaskProgressTemplate()
{
    // The initialiser of a local static runs once, so the template is registered a single time
    // however many dialogs are made.
    static const bool registered = [] {
        DialogTemplate t;
        t.id = IDD_TASK_PROGRESS;
        t.cx = 186;
        t.cy = 79;
        t.style = DS_MODALFRAME | WS_POPUP | WS_VISIBLE | WS_CAPTION;
        t.fontFace = "MS Sans Serif";
        t.pointSize = 8;
        t.controls = {dlg::LText("", IDC_TASK_STATUS, 13, 7, 160, 16),
                      dlg::LText("", IDC_TASK_PERCENT, 85, 25, 18, 8),
                      dlg::Control("", IDC_TASK_PROGRESS, PROGRESS_CLASS, WS_VISIBLE | WS_BORDER, 15, 35, 154, 13),
                      dlg::DefPushButton("Cancel", IDCANCEL, 68, 58, 50, 14)};
        RegisterDialogTemplate(std::move(t));
        return true;
    }();
    (void)registered;
}

// The text of a caption id. The window layer keeps a framework message under
// the number of the default caption, so that caption is the dialog's own
// text rather than an entry of the string table (neither replaces the other).
CString LoadCaption(UINT id)
{
    if (id == IDS_TASK_PROGRESS_CAPTION)
        return CString("Progress");
    CString caption;
    caption.LoadString(id);
    return caption;
}

} // namespace

int TaskProgressPercent(int position, int lower, int upper)
{
    if (upper == lower)
        return 0;
    // Computed in 64 bits, since the width of an int range and the product with 100 can both
    // exceed an int. Position 30 in 20 to 60 gives 10 x 100 / 40 = 25.
    const long long p = (static_cast<long long>(position) - lower) * 100 / (static_cast<long long>(upper) - lower);
    // 100 is let through unchanged, as the modulo would show a finished task as 0; 150 of 0 to 100
    // shows 50.
    return static_cast<int>(p == 100 ? p : p % 100);
}

CTaskProgressDlg::CTaskProgressDlg(UINT nCaptionId)
    : m_nCaptionId(nCaptionId != 0 ? nCaptionId : IDS_TASK_PROGRESS_CAPTION)
{
}

CTaskProgressDlg::~CTaskProgressDlg()
{
    // Done here, while the object is still a CTaskProgressDlg: from a base class destructor the
    // call would no longer reach the override that enables the owner.
    if (GetSafeHwnd())
        DestroyWindow();
}

BOOL CTaskProgressDlg::Create(CWnd* pParent)
{
    RegisterTaskProgressTemplate();
    CWnd* const parentOrMain = pParent ? pParent : AfxGetMainWnd();
    m_pOwnerWnd = parentOrMain ? GetSafeOwner(parentOrMain) : nullptr;
    m_bOwnerDisabled = FALSE;
    // An owner that something else has already disabled is left alone and not marked, so this
    // dialog does not enable it later.
    if (m_pOwnerWnd && m_pOwnerWnd->IsWindowEnabled()) {
        m_pOwnerWnd->EnableWindow(FALSE);
        m_bOwnerDisabled = TRUE;
    }
    if (CDialog::Create(IDD_TASK_PROGRESS, pParent))
        return TRUE;
    // No dialog will come to enable the owner, so it is done here, provided its window still
    // exists.
    if (m_bOwnerDisabled && ::IsWindow(m_pOwnerWnd->m_hWnd))
        m_pOwnerWnd->EnableWindow(TRUE);
    m_bOwnerDisabled = FALSE;
    return FALSE;
}

BOOL CTaskProgressDlg::DestroyWindow()
{
    // The owner is enabled before the dialog goes, because Windows does not hand the activation to
    // a disabled window.
    if (m_bOwnerDisabled && ::IsWindow(m_pOwnerWnd->m_hWnd))
        m_pOwnerWnd->EnableWindow(TRUE);
    // Cleared so that a second call does not enable the owner again.
    m_bOwnerDisabled = FALSE;
    return CDialog::DestroyWindow();
}

void CTaskProgressDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TASK_PROGRESS, m_progress);
}

BOOL CTaskProgressDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The base class has attached m_progress by now, so the values kept in the members can be
    // given to the bar.
    m_progress.SetRange32(m_nLower, m_nUpper);
    m_progress.SetStep(m_nStep);
    m_progress.SetPos(m_nLower);
    SetWindowText(LoadCaption(m_nCaptionId));
    return TRUE;
}

void CTaskProgressDlg::OnCancel()
{
    m_bCancel = TRUE;
}

void CTaskProgressDlg::SetStatusText(LPCSTR lpszText)
{
    SetDlgItemText(IDC_TASK_STATUS, lpszText);
}

void CTaskProgressDlg::SetProgressRange(int nLower, int nUpper)
{
    m_nLower = nLower;
    m_nUpper = nUpper;
    m_progress.SetRange32(nLower, nUpper);
}

int CTaskProgressDlg::SetProgressStep(int nStep)
{
    m_nStep = nStep;
    return m_progress.SetStep(nStep);
}

int CTaskProgressDlg::SetProgressPos(int nPos)
{
    PumpWaitingMessages();
    const int previous = m_progress.SetPos(nPos);
    UpdatePercent(nPos);
    return previous;
}

int CTaskProgressDlg::OffsetProgressPos(int nPos)
{
    PumpWaitingMessages();
    const int previous = m_progress.OffsetPos(nPos);
    UpdatePercent(previous + nPos);
    return previous;
}

int CTaskProgressDlg::StepProgress()
{
    PumpWaitingMessages();
    const int previous = m_progress.StepIt();
    // StepIt returns the old position, so the new one is worked out from m_nStep, which
    // SetProgressStep keeps equal to the bar's step.
    UpdatePercent(previous + m_nStep);
    return previous;
}

BOOL CTaskProgressDlg::IsCancelRequested()
{
    PumpWaitingMessages();
    // Reading clears the flag, so one press of Cancel is reported once.
    const BOOL cancel = m_bCancel;
    m_bCancel = FALSE;
    return cancel;
}

void CTaskProgressDlg::UpdatePercent(int nPos)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d%c", TaskProgressPercent(nPos, m_nLower, m_nUpper), '%');
    CString current;
    GetDlgItemText(IDC_TASK_PERCENT, current);
    if (!(current == text))
        SetDlgItemText(IDC_TASK_PERCENT, text);
}
