/*
 * Answers the point data dialog through ModalHook: DoModal takes a prepared answer for this dialog
 * id, lets it fill the text members, checks them, and hands ModalHook a record of the run before
 * returning the result.
 */
#include "engine/CPointDataDlg.h"

#include "platform/base/ModalHook.h"
#include "platform/base/msgbox.h"

IMPLEMENT_DYNAMIC(CPointDataDlg, CObject)

CPointDataDlg::CPointDataDlg(CWnd* pParent) : m_pParent(pParent) {}

int CPointDataDlg::DoModal()
{
    ModalRecord record;
    record.kind = ModalRecord::dialog;
    record.dialogId = IDD_POINT_DATA;
    record.caption = "Input data for point";
    record.hasOwner = m_pParent != nullptr;
    // Remains the result when no answer is waiting, so the caller then sees a cancelled dialog.
    record.result = IDCANCEL;
    if (std::optional<ModalHook::DialogAnswer> answer = ModalHook::TakeDialogAnswer(IDD_POINT_DATA)) {
        if (answer->fill)
            answer->fill(*this);
        record.result = answer->result;
        record.scripted = true;
        // OK is only available with a name, and the texts keep their limits.
        if (record.result == IDOK && m_strName.IsEmpty())
            record.result = IDCANCEL;
        // After a cancel the texts stay as filled and may exceed the limit.
        if (record.result == IDOK) {
            m_strName = m_strName.Left(POINT_DATA_MAX_CHARS);
            m_strAddress = m_strAddress.Left(POINT_DATA_MAX_CHARS);
            m_strCaption = m_strCaption.Left(POINT_DATA_MAX_CHARS);
            m_strTelFax = m_strTelFax.Left(POINT_DATA_MAX_CHARS);
        }
    }
    ModalHook::Record(record);
    return record.result;
}
