/*
 * Hosts a form view in a frame window and checks how its controls, its data members and its
 * document are tied together. The set-up registers a dialog template, then lets the frame create
 * the view from a create context and runs the initial update, which fills the controls. After
 * that, control notifications travel through the form's message map into a global log that the
 * tests compare. The control ids in the template, the data exchange and the message map have to
 * agree.
 */
#include "platform/ui/framework/CFormView.h"

#include "platform/ui/framework/CCreateContext.h"
#include "platform/ui/framework/CDocument.h"
#include "platform/ui/framework/CEdit.h"
#include "platform/ui/framework/CFrameWnd.h"
#include "platform/ui/framework/CListCtrl.h"
#include "platform/ui/framework/ddx.h"
#include "platform/ui/winapi/dialogtemplates.h"
#include "platform/ui/winapi/windowapi.h"
#include "tests/platform/ui/ControlTestSupport.h"

#include <QTableView>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr UINT kSearchForm = 4133;

// The order of the controls matters: the tab test expects the list, 1003, to follow the edit, 159.
void RegisterSearchForm()
{
    DialogTemplate t;
    t.id = kSearchForm;
    t.style = WS_CHILD | DS_CONTROL;
    t.cx = 160;
    t.cy = 180;
    t.controls = {
        dlg::LText("&Input a string to search:", IDC_STATIC, 5, 5, 150, 8),
        dlg::EditText(159, 5, 15, 150, 12, ES_AUTOHSCROLL),
        dlg::Control("", 1003, WC_LISTVIEW, LVS_REPORT | LVS_SINGLESEL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 5, 32,
                     150, 120),
        dlg::PushButton("&Search", 1007, 105, 158, 50, 14),
    };
    RegisterDialogTemplate(t);
}

class SearchDoc : public CDocument {
    DECLARE_DYNCREATE(SearchDoc)
};
IMPLEMENT_DYNCREATE(SearchDoc, CDocument)

std::vector<std::string> g_formLog;

class SearchForm : public CFormView {
    DECLARE_DYNCREATE(SearchForm)
public:
    SearchForm() : CFormView(kSearchForm) {}
    // Serves both directions: UpdateData(TRUE) reads the edit into m_keyword, and the initial
    // update writes m_keyword into the edit. DDX_Control ties m_results to the list's window, so
    // that the member can be used as that control.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Control(pDX, 1003, m_results);
        DDX_Text(pDX, 159, m_keyword);
    }
    void OnChangeKeyword()
    {
        // Reads the edit first; without this the log would show the keyword from before the
        // change.
        UpdateData(TRUE);
        g_formLog.push_back("change " + std::string(m_keyword.GetString()));
    }
    void OnSearchButton() { g_formLog.push_back("search"); }
    void OnDblclkResults(NMHDR*, LRESULT* result)
    {
        g_formLog.push_back("double click");
        *result = 0;
    }

    CListCtrl m_results;
    // A start value that the first test expects to find in the edit after the initial update.
    CString m_keyword = "Marbek";
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(SearchForm, CFormView)

BEGIN_MESSAGE_MAP(SearchForm, CFormView)
    ON_EN_CHANGE(159, OnChangeKeyword)
    ON_BN_CLICKED(1007, OnSearchButton)
    ON_NOTIFY(NM_DBLCLK, 1003, OnDblclkResults)
END_MESSAGE_MAP()

class FormViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterSearchForm();
        g_formLog.clear();
        // The document lives in the fixture, not on the heap.
        m_doc.m_bAutoDelete = FALSE;
        // The context tells the frame which view class to create and which document to join it to;
        // it has to be filled before Create, which takes it as its last argument.
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(SearchForm);
        context.m_pCurrentDoc = &m_doc;
        // A frame deletes itself when its window goes.
        m_frame = new CFrameWnd;
        ASSERT_TRUE(m_frame->Create(nullptr, "Search", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 200, 150),
                                    nullptr, nullptr, 0, &context));
        // The view is found by the id of the frame's first pane. The cast holds because the
        // context named SearchForm.
        m_form = static_cast<SearchForm*>(m_frame->GetDescendantWindow(AFX_IDW_PANE_FIRST));
        ASSERT_NE(m_form, nullptr);
        // Comes after the window exists, because the exchange of data needs the controls.
        m_frame->InitialUpdateFrame(&m_doc, TRUE);
    }
    void TearDown() override
    {
        // Destroying the window also frees the frame, so there is no delete here. Without a window
        // there is nothing to destroy.
        if (m_frame->GetSafeHwnd())
            m_frame->DestroyWindow();
    }

    SearchDoc m_doc;
    CFrameWnd* m_frame = nullptr;
    SearchForm* m_form = nullptr;
};

TEST_F(FormViewTest, TheViewIsMadeFromItsTemplateAndJoinsItsDocument)
{
    EXPECT_EQ(m_form->GetDocument(), &m_doc);
    EXPECT_TRUE(m_form->GetStyle() & WS_CHILD);
    EXPECT_NE(m_form->GetDlgItem(159), nullptr);
    // The lookup returns the very member m_results and not a temporary wrapper, which shows that
    // the data exchange attached it.
    EXPECT_EQ(m_form->GetDlgItem(1003), &m_form->m_results);
    // The initial update filled the controls from the members.
    CString keyword;
    m_form->GetDlgItemText(159, keyword);
    EXPECT_STREQ(keyword.GetString(), "Marbek");
    // A view smaller than its form scrolls over it.
    SIZE total = TemplateSizeInPixels(*FindDialogTemplate(kSearchForm));
    // The frame is 200 x 150 pixels, but the scroll range is that of the whole template.
    EXPECT_EQ(m_form->GetTotalSize().cx, total.cx);
    EXPECT_EQ(m_form->GetTotalSize().cy, total.cy);
}

TEST_F(FormViewTest, TheControlsNotificationsReachTheFormsMessageMap)
{
    // Drops whatever the set-up logged, because putting text into an edit can itself tell a
    // change.
    g_formLog.clear();
    m_form->SetDlgItemText(159, "Chua");
    ::SendMessage(::GetDlgItem(m_form->m_hWnd, 1007), BM_CLICK);
    m_form->m_results.InsertColumn(0, "Name", LVCFMT_LEFT, 100);
    m_form->m_results.InsertItem(0, "Chua Mot Cot");
    // The table takes in the new row when events run; before that, the row has no place that could
    // be clicked.
    ProcessEvents();
    auto* table = static_cast<QTableView*>(ControlWidget(m_form->m_results.m_hWnd));
    DoubleClickWidget(table->viewport(), table->visualRect(table->model()->index(0, 0)).center());
    // One entry for each action, in the order in which they were done.
    EXPECT_EQ(g_formLog, (std::vector<std::string>{"change Chua", "search", "double click"}));
}

TEST_F(FormViewTest, TabMovesThroughTheFormsControls)
{
    HWND edit = ::GetDlgItem(m_form->m_hWnd, 159);
    ::SetFocus(edit);
    // The key goes to the edit's widget, so moving on from there is up to the form and not to the
    // edit.
    TypeKey(ControlWidget(edit), Qt::Key_Tab, "\t");
    EXPECT_EQ(::GetFocus(), m_form->m_results.m_hWnd);
}

} // namespace
