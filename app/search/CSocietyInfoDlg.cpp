/*
 * Shows one database record as a list of fields and opens the picture or media file named in its
 * last two fields. The record is read when the dialog opens and again when a button is pressed, so
 * the recordset must stay open on the same row while the dialog is up. A file name passes through
 * FindMediaFile, which accepts only regular files below the map's media folder, and is then handed
 * to the shell. A failure on the way ends in a message box.
 */
#include "app/search/CSocietyInfoDlg.h"

#include "app/map/CTovrinDoc.h"
#include "app/shell/dialogresources.h"
#include "app/search/fieldlist.h"
#include "app/shell/resource.h"

#include "platform/base/msgbox.h"
#include "platform/base/winpath.h"
#include "platform/ui/framework/ddx.h"
#include "platform/ui/winapi/shellapi.h"

#include <filesystem>
#include <system_error>

IMPLEMENT_DYNAMIC(CSocietyInfoDlg, CDialog)

BEGIN_MESSAGE_MAP(CSocietyInfoDlg, CDialog)
    ON_BN_CLICKED(IDC_PICTURE, OnPicture)
    ON_BN_CLICKED(IDC_MEDIA, OnMedia)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// A row added on the map holds empty file names, and "NULL" is how a null
// value reads: neither names a file.
bool NamesAFile(CString text)
{
    // The parameter is a copy, so trimming leaves the caller's text alone; " null " counts as no
    // file as well.
    text.Trim();
    return !text.IsEmpty() && text.CompareNoCase("NULL") != 0;
}

} // namespace

// Gives the full path of a regular file below the media folder, or an empty string in every other
// case. If the folder resolves to C:\Maps\Media, the name "sub\a.bmp" is accepted, while
// "..\a.bmp" gives a relative path starting with ".." and is refused.
std::string FindMediaFile(const CString& mediaDirectory, const CString& name)
{
    namespace fs = std::filesystem;
    if (mediaDirectory.IsEmpty())
        return std::string();
    const fs::path folder = fs::path(ResolvePath(mediaDirectory)).lexically_normal();
    // Normalizing must come before the comparison: "sub\..\..\a.bmp" would otherwise start with
    // "sub" and pass as inside.
    const fs::path file = fs::path(ResolvePath(mediaDirectory + "\\" + name)).lexically_normal();
    const fs::path inside = file.lexically_relative(folder);
    // An empty result means that no relative path exists, as between two drives; "." is the media
    // folder itself.
    if (inside.empty() || inside == "." || *inside.begin() == "..")
        return std::string();
    std::error_code error;
    // With the error code argument, a missing or unreadable path gives false instead of an
    // exception.
    if (!fs::is_regular_file(file, error))
        return std::string();
    return file.string();
}

CSocietyInfoDlg::CSocietyInfoDlg(CTovrinDoc* pDocument, CDaoRecordset* pRecordset, CWnd* pParent)
    : CDialog((RegisterDialogResources(), IDD_SOCIETY_INFO), pParent), m_pDocument(pDocument),
      m_pRecordset(pRecordset)
{
}

void CSocietyInfoDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PICTURE, m_pictureButton);
    DDX_Control(pDX, IDC_MEDIA, m_mediaButton);
    DDX_Control(pDX, IDC_FIELD_LIST, m_fieldList);
}

BOOL CSocietyInfoDlg::OnInitDialog()
{
    // The base class runs DoDataExchange, which attaches the list and the buttons; they cannot be
    // used before this call.
    CDialog::OnInitDialog();
    // The size is in tenths of a point, so 100 is 10 points. The font is a member because the list
    // goes on using it after this method returns.
    m_font.CreatePointFont(100, "VNI-times");
    SetUpFieldList(m_fieldList, &m_font);
    FillFieldList();
    return TRUE;
}

int CSocietyInfoDlg::FieldCount() const
{
    return GetRecordFieldCount(m_pRecordset);
}

void CSocietyInfoDlg::FillFieldList()
{
    const int n = FieldCount();
    // With 10 fields the bounds are 2 and 7: the id and key in 0 and 1 and the file names in 8 and
    // 9 stay out of the list.
    AddFieldRows(m_fieldList, m_pRecordset, 2, n - 3);
    // A row too short to hold the two file names has neither: the fields
    // before the name are the graphic id and the search key.
    if (n - 2 >= 2 && NamesAFile(GetRecordFieldText(m_pRecordset, n - 2)))
        m_pictureButton.EnableWindow(TRUE);
    if (n - 1 >= 2 && NamesAFile(GetRecordFieldText(m_pRecordset, n - 1)))
        m_mediaButton.EnableWindow(TRUE);
}

void CSocietyInfoDlg::OnPicture()
{
    OpenMediaFile(GetRecordFieldText(m_pRecordset, FieldCount() - 2));
}

void CSocietyInfoDlg::OnMedia()
{
    OpenMediaFile(GetRecordFieldText(m_pRecordset, FieldCount() - 1));
}

void CSocietyInfoDlg::OpenMediaFile(const CString& name)
{
    if (!NamesAFile(name))
        return;
    // Without a document the folder is empty, so FindMediaFile finds nothing and the report says
    // that the media path is invalid.
    const CString folder = m_pDocument ? m_pDocument->m_strMediaDirectory : CString();
    const std::string file = FindMediaFile(folder, name);
    if (file.empty()) {
        ReportMediaFileNotFound(folder, name);
        return;
    }
    const auto result = reinterpret_cast<UINT_PTR>(::ShellExecute(m_hWnd, "open", file.c_str(), nullptr, nullptr,
                                                                 SW_SHOWDEFAULT));
    // ShellExecute returns a value above 32 on success; SE_ERR_NOASSOC is 31 and so falls within
    // the failures.
    if (result <= 32)
        AfxMessageBox(CString(DisplayPath(file).c_str()) +
                          (result == SE_ERR_NOASSOC ? "\nNo program on this computer opens files of this kind."
                                                    : "\nThis file cannot be opened."),
                      MB_ICONINFORMATION);
}

void CSocietyInfoDlg::ReportMediaFileNotFound(const CString& folder, const CString& name)
{
    std::error_code error;
    const std::string media = ResolvePath(folder);
    // A bad folder is reported before the name is looked at, since no name could be found in it.
    if (folder.IsEmpty() || !std::filesystem::is_directory(media, error)) {
        AfxMessageBox(IDS_MEDIA_PATH_INVALID, MB_ICONINFORMATION);
        return;
    }
    // Where the name leads: a missing file, a folder, or a place outside.
    const std::string file = std::filesystem::path(ResolvePath(folder + "\\" + name)).lexically_normal().string();
    AfxMessageBox(CString(DisplayPath(file).c_str()) + "\nThere is no such file in the map's media folder " +
                      DisplayPath(media).c_str() + ".",
                  MB_ICONINFORMATION);
}

void CSocietyInfoDlg::OnDestroy()
{
    CDialog::OnDestroy();
    m_font.DeleteObject();
}
