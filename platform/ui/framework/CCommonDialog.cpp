/*
 * Runs a common dialog in one of three ways and records the outcome: with queued answers from
 * ModalHook, else with the platform's own dialog when the run is interactive, else as an immediate
 * cancel. The derived dialog supplies accept, which judges a scripted choice, and ask, which shows
 * the real dialog and stores what the user picked; accept is not called after ask.
 */
#include "platform/ui/framework/CCommonDialog.h"

#include "platform/base/ModalHook.h"
#include "platform/base/msgbox.h"
#include "platform/ui/winapi/windowapi.h"

IMPLEMENT_DYNAMIC(CCommonDialog, CDialog)

CCommonDialog::CCommonDialog(CWnd* pParentWnd) : CDialog(static_cast<UINT>(0), pParentWnd)
{
}

INT_PTR CCommonDialog::RunCommon(UINT hookId, const char* caption, const std::function<BOOL()>& accept,
                                 const std::function<BOOL(HWND owner)>& ask)
{
    CWnd* ownerWnd = GetSafeOwner(m_pParentWnd);
    HWND ownerHwnd = ownerWnd ? ownerWnd->m_hWnd : nullptr;
    ModalRecord record;
    record.kind = ModalRecord::dialog;
    record.dialogId = hookId;
    record.caption = caption ? caption : "";
    record.hasOwner = ownerHwnd != nullptr;

    INT_PTR result = IDCANCEL;
    std::optional<ModalHook::DialogAnswer> answer = ModalHook::TakeDialogAnswer(hookId);
    if (answer) {
        record.scripted = true;
        // Each answer is one press; a choice the dialog refuses waits for
        // the next answer, and without one the dialog is cancelled.
        while (answer) {
            // The answer's values go into the dialog first, because accept judges what the dialog
            // then holds.
            if (answer->fill)
                answer->fill(*this);
            if (answer->result != IDOK)
                break;
            if (accept()) {
                result = IDOK;
                break;
            }
            answer = ModalHook::TakeDialogAnswer(hookId);
        }
    } else if (ModalHook::IsInteractive()) {
        // An owner that was disabled beforehand stays so afterwards; only a disabling done here is
        // undone.
        bool enableOwner = ownerHwnd && ::IsWindowEnabled(ownerHwnd);
        if (enableOwner)
            ::EnableWindow(ownerHwnd, FALSE);
        if (ask(ownerHwnd))
            result = IDOK;
        // The owner may have been destroyed while the dialog was up.
        if (enableOwner && ::IsWindow(ownerHwnd))
            ::EnableWindow(ownerHwnd, TRUE);
    }
    record.result = static_cast<int>(result);
    ModalHook::Record(record);
    return result;
}
