/*
 * Shows the input dialog for a new point and checks it while the user types. The constructor
 * registers the template that the dialog is built from, OnInitDialog fills the controls and sets
 * their font, and the change handlers then copy the controls back into the members through
 * UpdateData. m_bFilling holds those handlers off while the dialog itself writes the texts.
 */
#include "engine/views/CPointDataDlg.h"

#include "platform/ui/framework/CDataExchange.h"
#include "platform/ui/framework/ctlmsgmap.h"
#include "platform/ui/framework/CFrameWnd.h"
#include "platform/ui/framework/ddx.h"
#include "platform/ui/winapi/dialogtemplates.h"

IMPLEMENT_DYNAMIC(CPointDataDlg, CDialog)

BEGIN_MESSAGE_MAP(CPointDataDlg, CDialog)
    ON_EN_CHANGE(IDC_POINT_NAME, OnChangeName)
    ON_EN_CHANGE(IDC_POINT_ADDRESS, OnChangeAddress)
    ON_EN_CHANGE(IDC_POINT_TELFAX, OnChangeTelFax)
    ON_EN_MAXTEXT(IDC_POINT_NAME, OnNameFull)
    ON_EN_MAXTEXT(IDC_POINT_ADDRESS, OnAddressFull)
    ON_EN_MAXTEXT(IDC_POINT_TELFAX, OnTelFaxFull)
END_MESSAGE_MAP()

void RegisterPointDataTemplate()
{
    // With ES_AUTOHSCROLL a long text scrolls, so EN_MAXTEXT reports the character limit and not
    // the width of the box.
    constexpr DWORD edit = ES_AUTOHSCROLL;
    DialogTemplate dialog;
    dialog.id = IDD_POINT_DATA;
    dialog.caption = "Input data for point";
    dialog.cx = 284;
    dialog.cy = 117;
    dialog.style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    dialog.fontFace = "MS Sans Serif";
    dialog.pointSize = 8;
    dialog.controls = {dlg::CText("Active Layer Name", IDC_POINT_CAPTION, 7, 7, 270, 12),
                       dlg::LText("&Name :", IDC_STATIC, 7, 21, 35, 8),
                       dlg::EditText(IDC_POINT_NAME, 44, 19, 233, 14, edit),
                       dlg::LText("&Address :", IDC_STATIC, 7, 41, 35, 8),
                       dlg::EditText(IDC_POINT_ADDRESS, 44, 39, 233, 14, edit),
                       dlg::LText("Tel/fax :", IDC_STATIC, 7, 61, 35, 8),
                       dlg::EditText(IDC_POINT_TELFAX, 44, 59, 233, 14, edit),
                       dlg::LText("&Comment:", IDC_STATIC, 7, 81, 35, 8),
                       dlg::EditText(IDC_POINT_COMMENT, 44, 79, 233, 14, edit),
                       dlg::DefPushButton("OK", IDOK, 80, 96, 50, 14),
                       dlg::PushButton("Cancel", IDCANCEL, 161, 96, 50, 14)};
    RegisterDialogTemplate(dialog);
}

namespace {

bool s_templateRegistered = false;

} // namespace

CPointDataDlg::CPointDataDlg(CWnd* pParent) : CDialog(IDD_POINT_DATA, pParent)
{
    // The template must be registered before the dialog is created; the flag, shared by all
    // instances, makes that happen once.
    if (!s_templateRegistered) {
        RegisterPointDataTemplate();
        s_templateRegistered = true;
    }
}

void CPointDataDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_POINT_NAME, m_strName);
    // DDV_MaxChars works on the control exchanged last, so it has to follow its own DDX_Text. When
    // the dialog is filled it sets the limit of the edit box, which is what later raises
    // EN_MAXTEXT.
    DDV_MaxChars(pDX, m_strName, POINT_DATA_MAX_CHARS);
    DDX_Text(pDX, IDC_POINT_ADDRESS, m_strAddress);
    DDV_MaxChars(pDX, m_strAddress, POINT_DATA_MAX_CHARS);
    DDX_Text(pDX, IDC_POINT_CAPTION, m_strCaption);
    DDV_MaxChars(pDX, m_strCaption, POINT_DATA_MAX_CHARS);
    DDX_Text(pDX, IDC_POINT_TELFAX, m_strTelFax);
    DDV_MaxChars(pDX, m_strTelFax, POINT_DATA_MAX_CHARS);
    DDX_Text(pDX, IDC_POINT_COMMENT, m_strComment);
}

BOOL CPointDataDlg::OnInitDialog()
{
    m_bFilling = true;
    CDialog::OnInitDialog();
    // The size is in tenths of a point, so 80 is 8 points. The font is a member because the
    // controls go on using it after this method returns.
    if (m_textFont.m_hObject || m_textFont.CreatePointFont(80, "VNI-times"))
        for (UINT id : {IDC_POINT_NAME, IDC_POINT_ADDRESS, IDC_POINT_TELFAX, IDC_POINT_COMMENT})
            if (CWnd* edit = GetDlgItem(id))
                edit->SetFont(&m_textFont);
    m_bFilling = false;
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->EnableWindow(FALSE);
    return TRUE;
}

void CPointDataDlg::OnChangeName()
{
    if (m_bFilling)
        return;
    UpdateData(TRUE);
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->EnableWindow(!m_strName.IsEmpty());
}

// Reads the texts back as a name change does; OK still depends on the name alone.
void CPointDataDlg::OnChangeAddress() { OnChangeName(); }

void CPointDataDlg::OnChangeTelFax()
{
    if (!m_bFilling)
        UpdateData(TRUE);
}

void CPointDataDlg::SayFull(const char* field)
{
    // Without a parent window or a frame above it there is no status bar to write to, and the
    // message is dropped.
    CFrameWnd* frame = m_pParentWnd ? m_pParentWnd->GetTopLevelFrame() : nullptr;
    if (!frame)
        return;
    CString text;
    text.Format("%s is full: it holds at most %d characters.", field, POINT_DATA_MAX_CHARS);
    frame->SetMessageText(text);
}
