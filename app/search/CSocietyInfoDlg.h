#pragma once

// The information dialog of an object of any layer but the street layer
// (template 1014 "Society information"): the fields of its attribute row
// from the name on, without the last two, which name the object's picture
// and media files. "&Picture" and "&Media" open those files from the map's
// media directory with the program the desktop associates with them; each
// is enabled when its field names a file.
//
// The file names come from the database and are not trusted: a name that
// would lead out of the media directory (through "..") is refused. The
// invalid media path message stands for a media directory that is not
// there; a file that is missing from it, a name that leads out of it and a
// file that no program opens are each told with the file's path.
//
// The caller positions the recordset on the row, keeps it open while the
// dialog runs and closes it afterwards. A recordset without a current row
// shows an empty list and two disabled buttons.

#include "platform/base/CString.h"
#include "platform/gdi/framework/CFont.h"
#include "platform/ui/framework/CButton.h"
#include "platform/ui/framework/CDialog.h"
#include "platform/ui/framework/CListCtrl.h"

class CDaoRecordset;
class CTovrinDoc;

class CSocietyInfoDlg : public CDialog {
    DECLARE_DYNAMIC(CSocietyInfoDlg)
public:
    CSocietyInfoDlg(CTovrinDoc* pDocument, CDaoRecordset* pRecordset, CWnd* pParent = nullptr);

    // Rows for fields 2 to n - 3 of n; fields n - 2 and n - 1 enable the
    // two buttons when they do not read "NULL".
    void FillFieldList();
    // Opens a file of the media directory; nothing for "NULL", a message
    // that says why when the file cannot be opened.
    void OpenMediaFile(const CString& name);

    CTovrinDoc* m_pDocument;
    CDaoRecordset* m_pRecordset;
    CFont m_font;
    CButton m_pictureButton;
    CButton m_mediaButton;
    CListCtrl m_fieldList;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnPicture();
    void OnMedia();
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    int FieldCount() const;
    // Why no file of the media directory answers to the name: the invalid
    // media path message when there is no such directory, else the path the
    // name leads to.
    void ReportMediaFileNotFound(const CString& folder, const CString& name);
};

// The file of this machine that `name` stands for inside the media
// directory `mediaDirectory` (both in the stored Windows form); "" when the
// name leads out of the directory or there is no such regular file.
std::string FindMediaFile(const CString& mediaDirectory, const CString& name);
