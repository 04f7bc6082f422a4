/*
 * Makes a dialog from a registered template and brings it to a result. DoModal takes a queued
 * answer if there is one, disables the owner, creates the window hidden and then plays the answer
 * or runs the event loop. Either way EndDialog leaves the result with the window, and DoModal
 * reads it before destroying the window. Press sends the same WM_COMMAND as a click, so OnOK and
 * OnCancel work alike for people and queued answers.
 */
#include "platform/ui/framework/CDialog.h"

#include "platform/base/msgbox.h"
#include "platform/ui/framework/CWinApp.h"
#include "platform/ui/winapi/dialogapi.h"
#include "platform/ui/winapi/dialogtemplates.h"
#include "platform/ui/winapi/windowapi.h"

#include <cstdint>

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
    ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
END_MESSAGE_MAP()

namespace {

bool IsCommandId(UINT id)
{
    // IDOK (1) and IDCANCEL (2) lie below this range, so OnCmdMsg never passes them to the owner,
    // where they could close another dialog.
    return id >= 0x8000 && id <= 0xDFFF;
}

} // namespace

CDialog::CDialog() = default;

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDHelp(nIDTemplate), m_lpszTemplateName(MAKEINTRESOURCE(nIDTemplate)), m_pParentWnd(pParentWnd)
{
}

CDialog::CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName), m_pParentWnd(pParentWnd)
{
    // The pointer may really be a numeric id. For a true name m_nIDHelp stays 0 and HookId falls
    // back to the template's id.
    if (IS_INTRESOURCE(lpszTemplateName))
        m_nIDHelp = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(lpszTemplateName));
}

CDialog::~CDialog()
{
    if (GetSafeHwnd())
        DestroyWindow();
}

const DialogTemplate* CDialog::Template() const
{
    return FindDialogTemplate(m_lpszTemplateName);
}

UINT CDialog::HookId() const
{
    // A changed m_nIDHelp also changes the id under which queued answers are looked up.
    if (m_nIDHelp)
        return m_nIDHelp;
    const DialogTemplate* t = Template();
    return t ? t->id : 0;
}

INT_PTR CDialog::DoModal()
{
    const DialogTemplate* dialogTemplate = Template();
    // Without a template, or with a window already made, the call fails and leaves no record in
    // the hook.
    if (!dialogTemplate || GetSafeHwnd())
        return -1;
    UINT id = HookId();
    CWnd* owner = GetSafeOwner(m_pParentWnd);
    HWND ownerHwnd = owner ? owner->m_hWnd : nullptr;

    ModalRecord record;
    record.kind = ModalRecord::dialog;
    record.dialogId = id;
    record.caption = dialogTemplate->caption;
    record.hasOwner = ownerHwnd != nullptr;

    // Taken before the window is made, so a failed creation still uses the answer up.
    std::optional<ModalHook::DialogAnswer> answer = ModalHook::TakeDialogAnswer(id);
    if (!answer && !ModalHook::IsInteractive()) {
        // Nobody is there to answer: the dialog is cancelled at once.
        record.result = IDCANCEL;
        ModalHook::Record(record);
        return IDCANCEL;
    }

    // An owner that was already disabled, say by an outer modal dialog, must stay so afterwards.
    bool enableOwner = ownerHwnd && ::IsWindowEnabled(ownerHwnd);
    if (enableOwner)
        ::EnableWindow(ownerHwnd, FALSE);
    m_nModalResult = -1;
    m_inModal = true;
    DialogCreateParams params;
    params.parent = ownerHwnd;
    // Created hidden, so OnInitDialog can fill and arrange the controls before anything shows.
    params.removeStyle = WS_VISIBLE;
    if (!CreateDialogWindow(this, *dialogTemplate, params)) {
        m_inModal = false;
        if (enableOwner && ::IsWindow(ownerHwnd))
            ::EnableWindow(ownerHwnd, TRUE);
        record.result = -1;
        ModalHook::Record(record);
        return -1;
    }
    // A copy, because the dialog may be destroyed while it runs and m_hWnd can't be relied on
    // after that.
    HWND hwnd = m_hWnd;
    ::SetDialogModal(hwnd);
    // OnInitDialog may already have ended or destroyed the dialog; then it is not shown.
    if (::IsDialogWindow(hwnd) && !::GetDialogEndResult(hwnd, nullptr)) {
        // A dialog that showed itself in OnInitDialog (maximised, say)
        // stays as it made itself.
        if (!IsWindowVisible())
            ShowWindow(SW_SHOWNORMAL);
        SetActiveWindow();
    }
    if (::IsDialogWindow(hwnd)) {
        if (answer)
            RunScripted(std::move(*answer));
        else
            ::RunDialogModalLoop(hwnd);
    }
    if (INT_PTR result = 0; ::GetDialogEndResult(hwnd, &result))
        m_nModalResult = static_cast<int>(result);

    // Moving the answer's contents out leaves the optional engaged, so this still tells a scripted
    // run.
    record.scripted = answer.has_value();
    if (::IsWindow(hwnd)) {
        // The caption is read again, since the dialog may have changed the template's text.
        CString caption;
        GetWindowText(caption);
        record.caption = caption.GetString();
        // The owner comes back before the dialog goes, so it is the one
        // that is active afterwards.
        ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
        ::RepaintDialogOwner(hwnd);
    }
    if (enableOwner && ::IsWindow(ownerHwnd))
        ::EnableWindow(ownerHwnd, TRUE);
    // Activation goes to the owner only if the dialog still holds it, so a window the user has
    // switched to stays active.
    if (ownerHwnd && ::IsWindow(ownerHwnd) && ::GetActiveWindow() == hwnd)
        ::SetActiveWindow(ownerHwnd);
    if (::IsWindow(hwnd))
        DestroyWindow();
    m_inModal = false;
    record.result = m_nModalResult;
    ModalHook::Record(record);
    return m_nModalResult;
}

void CDialog::RunScripted(ModalHook::DialogAnswer answer)
{
    HWND hwnd = m_hWnd;
    UINT id = HookId();
    // Asked after each step, because the callback or the button's handler may end or even destroy
    // the dialog.
    auto ended = [hwnd] { return !::IsDialogWindow(hwnd) || ::GetDialogEndResult(hwnd, nullptr); };
    for (;;) {
        if (ended())
            return;
        if (answer.fill)
            answer.fill(*this);
        if (ended())
            return;
        Press(answer.result);
        if (ended())
            return;
        // The dialog stayed open (a value failed its check): the next
        // answer for it, or nobody there any more.
        std::optional<ModalHook::DialogAnswer> next = ModalHook::TakeDialogAnswer(id);
        if (!next)
            break;
        // Each pass uses up one answer. With a bad value queued first and a good one second, the
        // first press leaves the dialog open and the second closes it.
        answer = std::move(*next);
    }
    ::SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                  reinterpret_cast<LPARAM>(::GetDlgItem(hwnd, IDCANCEL)));
    // An OnCancel override may refuse to close; the dialog is then ended directly, so that DoModal
    // can return.
    if (!ended())
        ::EndDialog(hwnd, IDCANCEL);
}

void CDialog::Press(int nID)
{
    HWND button = ::GetDlgItem(m_hWnd, nID);
    // A missing button does not stop the press: IDCANCEL reaches OnCancel even in a dialog without
    // a Cancel button.
    if (button && !::IsWindowEnabled(button))
        return;
    SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(nID), BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    return Create(MAKEINTRESOURCE(nIDTemplate), pParentWnd);
}

BOOL CDialog::Create(LPCSTR lpszTemplateName, CWnd* pParentWnd)
{
    // The pointer is kept, not the text, so a name must outlive the dialog's use of it.
    m_lpszTemplateName = lpszTemplateName;
    // An id set beforehand is kept.
    if (IS_INTRESOURCE(lpszTemplateName) && !m_nIDHelp)
        m_nIDHelp = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(lpszTemplateName));
    m_pParentWnd = pParentWnd;
    const DialogTemplate* dialogTemplate = Template();
    if (!dialogTemplate)
        return FALSE;
    CWnd* owner = pParentWnd ? pParentWnd : AfxGetMainWnd();
    DialogCreateParams params;
    params.parent = owner ? owner->m_hWnd : nullptr;
    return CreateDialogWindow(this, *dialogTemplate, params);
}

// For a modal dialog this leaves the result; DoModal destroys the window itself.
void CDialog::EndDialog(int nResult)
{
    ::EndDialog(m_hWnd, nResult);
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl)
{
    // TRUE says that wParam is a control's handle; the calls in NextDlgCtrl and PrevDlgCtrl pass 0
    // there and use wParam as the direction.
    if (pWndCtrl && pWndCtrl->GetSafeHwnd())
        SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(pWndCtrl->m_hWnd), TRUE);
}

void CDialog::NextDlgCtrl() const
{
    ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 0, 0);
}

void CDialog::PrevDlgCtrl() const
{
    ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 1, 0);
}

void CDialog::SetDefID(UINT nID)
{
    SendMessage(DM_SETDEFID, nID);
}

DWORD CDialog::GetDefID() const
{
    return static_cast<DWORD>(::SendMessage(m_hWnd, DM_GETDEFID));
}

void CDialog::MapDialogRect(LPRECT lpRect) const
{
    ::MapDialogRect(m_hWnd, lpRect);
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    // TRUE lets the dialog set the first focus; an override that has set it itself returns FALSE.
    return TRUE;
}

void CDialog::OnOK()
{
    // A failed check leaves the dialog open, which RunScripted takes as the sign to try the next
    // answer.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM)
{
    return OnInitDialog();
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    // Keyboard messages alone are offered to the dialog keyboard; other messages go straight to
    // the base class.
    if (pMsg->message >= WM_KEYDOWN && pMsg->message <= WM_SYSCHAR && ::IsDialogMessage(m_hWnd, pMsg))
        return TRUE;
    return CWnd::PreTranslateMessage(pMsg);
}

BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // Control notifications and the dialog's own buttons stop here; the
    // program's commands go on to the owner, then the application.
    if ((nCode != CN_COMMAND && nCode != CN_UPDATE_COMMAND_UI) || !IsCommandId(nID))
        return FALSE;
    // The owner comes before the application, so its handler wins when both have one.
    if (CWnd* owner = GetParent())
        if (owner->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
    if (CWinApp* app = AfxGetApp())
        return app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    return FALSE;
}
