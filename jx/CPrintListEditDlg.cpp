/*
 * Edits the engine's print list in place through two list boxes: the left one offers the kinds to
 * add, the right one mirrors the list. DescribeObject decides which objects get a row, so a row
 * number and a list index can differ, and RowToObjectIndex turns one into the other. Adding goes
 * through the engine's BeginPrintList, AddObject and EndPrintList, while removing and editing
 * touch m_printList directly and start no layout. Whoever opens the dialog has to lay the list out
 * again afterwards.
 */
#include "jx/CPrintListEditDlg.h"

#include "jx/CJXArcObj.h"
#include "jx/CJXObj.h"
#include "jx/CJXTextObj.h"
#include "jx/CPrintEngine.h"
#include "jx/jxresources.h"
#include "platform/ui/framework/CDataExchange.h"
#include "platform/ui/framework/ddx.h"

#include <memory>

BEGIN_MESSAGE_MAP(CPrintListEditDlg, CDialog)
    ON_BN_CLICKED(IDC_JX_ADD, OnAdd)
    ON_BN_CLICKED(IDC_JX_REMOVE, OnRemove)
    ON_BN_CLICKED(IDC_JX_EDIT, OnEdit)
END_MESSAGE_MAP()

namespace {

// The standard kinds, in the order the left list shows them.
enum StandardKind { kindLine, kindRectangle, kindEllipse, kindArc, kindText, kindCount };
// OnAdd takes the selected row of the left box as a StandardKind, so the names must stay in the
// order of the enum.
const char* const kStandardNames[kindCount] = {"Line", "Rectangle", "Ellipse", "Arc", "Text"};

// The row formats of the library's string table (2001 to 2007 by object
// type); texts show themselves.
const char* RowFormat(int type)
{
    switch (type) {
    case JX_OBJ_LINE: return "Line(%d, %d, %d, %d)";
    case JX_OBJ_RECT: return "Rect(%d, %d, %d, %d)";
    case JX_OBJ_ELLIPSE: return "Elip(%d, %d, %d, %d)";
    case JX_OBJ_ARC: return "Arc(%d, %d, %d, %d)";
    case JX_OBJ_USEROBJ: return "User define(%d, %d, %d, %d)";
    case JX_OBJ_USERCLASS: return "User cls(%d, %d, %d, %d)";
    // A null format tells DescribeObject that the object gets no row.
    default: return nullptr;
    }
}

// A new object of a standard kind in the box (0, 0, 100, 100), drawn with
// a black pen of width 1 (and, for closed shapes, a light grey brush).
std::unique_ptr<CJXObj> MakeStandardObject(int kind)
{
    const RECT box{0, 0, 100, 100};
    const LOGPEN pen{PS_INSIDEFRAME, {1, 1}, RGB(0, 0, 0)};
    const LOGBRUSH brush{BS_SOLID, 0xC0C0C0, 0};
    switch (kind) {
    case kindLine: return std::make_unique<CJXObj>(JX_OBJ_LINE, box, &pen, nullptr);
    case kindRectangle: return std::make_unique<CJXObj>(JX_OBJ_RECT, box, &pen, &brush);
    case kindEllipse: return std::make_unique<CJXObj>(JX_OBJ_ELLIPSE, box, &pen, &brush);
    case kindArc: return std::make_unique<CJXArcObj>(box, &pen, POINT{0, 0}, POINT{75, 75});
    case kindText: return std::make_unique<CJXTextObj>("Hello", 100, 100, nullptr, nullptr, 0);
    default: return nullptr;
    }
}

}  // namespace

CPrintListEditDlg::CPrintListEditDlg(CPrintEngine* pEngine, CWnd* pParent)
    : CDialog(kJxPrintListDialog, pParent), m_pEngine(pEngine)
{
}

BOOL CPrintListEditDlg::DescribeObject(const CJXObj* pObj, CString& text)
{
    // The type alone decides the cast, so JX_OBJ_TEXT may be used only by CJXTextObj objects.
    if (pObj->m_nType == JX_OBJ_TEXT) {
        text = static_cast<const CJXTextObj*>(pObj)->m_strText;
        return TRUE;
    }
    const char* format = RowFormat(pObj->m_nType);
    if (!format)
        return FALSE;
    const CRect& r = pObj->m_rect;
    text.Format(format, r.left, r.top, r.right, r.bottom);
    return TRUE;
}

int CPrintListEditDlg::RowToObjectIndex(int row) const
{
    // A list box without a selection reports a negative row; it ends here as -1, which OnEdit
    // relies on.
    if (row < 0)
        return -1;
    CString text;
    int rows = 0;
    for (std::size_t i = 0; i < m_pEngine->m_printList.size(); ++i) {
        if (!DescribeObject(m_pEngine->m_printList[i].get(), text))
            continue;
        // Only described objects are counted. In a list of a table, a line and a text, row 1 skips
        // the table, counts the line as row 0 and returns index 2 for the text.
        if (rows++ == row)
            return static_cast<int>(i);
    }
    return -1;
}

void CPrintListEditDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_JX_STANDARD_LIST, m_listStandard);
    DDX_Control(pDX, IDC_JX_OBJECT_LIST, m_listObjects);
}

BOOL CPrintListEditDlg::OnInitDialog()
{
    // The base call comes first because it runs the data exchange that attaches both list boxes;
    // AddString needs them attached.
    CDialog::OnInitDialog();
    for (const char* name : kStandardNames)
        m_listStandard.AddString(name);
    CString text;
    for (const std::unique_ptr<CJXObj>& obj : m_pEngine->m_printList)
        if (DescribeObject(obj.get(), text))
            m_listObjects.AddString(text);
    m_listStandard.SetCurSel(0);
    m_listObjects.SetCurSel(0);
    return TRUE;
}

void CPrintListEditDlg::OnAdd()
{
    const int kind = m_listStandard.GetCurSel();
    if (kind < 0 || kind >= kindCount)
        return;
    // The list is opened without clearing it, since AddObject takes objects only while the list is
    // open.
    m_pEngine->BeginPrintList(FALSE);
    std::unique_ptr<CJXObj> obj = MakeStandardObject(kind);
    // Whatever the property dialog answers, the object is added.
    obj->EditProperties();
    CString text;
    // The text is taken before the move, after which obj is null.
    DescribeObject(obj.get(), text);
    m_pEngine->AddObject(std::move(obj));
    const int row = m_listObjects.AddString(text);
    m_listObjects.SetCurSel(row);
    // Closes the list again, which lays it out with the new object and runs the prepare callbacks.
    m_pEngine->EndPrintList(TRUE);
}

void CPrintListEditDlg::OnRemove()
{
    const int row = m_listObjects.GetCurSel();
    if (row < 0)
        return;
    const int index = RowToObjectIndex(row);
    m_listObjects.DeleteString(static_cast<UINT>(row));
    if (index >= 0) {
        auto& list = m_pEngine->m_printList;
        // Erasing deletes the object, so the engine's pointer to it has to be dropped first or it
        // would dangle.
        if (m_pEngine->m_pCurrentObj == list[static_cast<std::size_t>(index)].get())
            m_pEngine->m_pCurrentObj = nullptr;
        list.erase(list.begin() + index);
    }
    const int count = m_listObjects.GetCount();
    // The selection stays on the same row number, or moves to the new last row: removing row 2 of
    // three leaves two rows and selects row 1.
    if (count > 0)
        m_listObjects.SetCurSel(row < count ? row : count - 1);
}

void CPrintListEditDlg::OnEdit()
{
    const int row = m_listObjects.GetCurSel();
    const int index = RowToObjectIndex(row);
    if (index < 0)
        return;
    CJXObj* obj = m_pEngine->m_printList[static_cast<std::size_t>(index)].get();
    obj->EditProperties();
    CString text;
    DescribeObject(obj, text);
    // The row is replaced at its own position, because RowToObjectIndex needs the rows in the
    // order of the print list.
    m_listObjects.DeleteString(static_cast<UINT>(row));
    m_listObjects.InsertString(row, text);
    m_listObjects.SetCurSel(row);
}
