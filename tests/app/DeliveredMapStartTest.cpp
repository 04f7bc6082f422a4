// The program started on the delivered map as a user starts it: the map
// opens in its window with the search bar beside it and draws, and the
// program closes again with the keyboard in the search keyword.
#include "app/shell/CTovrinApp.h"

#include "TovrinAppFixture.h"

#include "app/shell/CChildFrame.h"
#include "app/search/CFormSearch.h"
#include "app/map/CTovrinDoc.h"

#include "platform/base/ModalHook.h"
#include "platform/ui/winapi/windowapi.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

TEST_F(TovrinAppTest, TheDeliveredMapOpensDrawsAndTheProgramClosesWithTheKeywordFocused)
{
    WriteDefaultSettings();
    fs::copy(fs::path(TOVRIN_SOURCE_DIR) / "maps" / "gothenburg", m_dir.File("maps/gothenburg"),
             fs::copy_options::recursive);
    ASSERT_TRUE(Start({"/nologo", m_dir.File("maps/gothenburg/gothenburg.QLM")}));
    EXPECT_TRUE(ModalHook::Shown().empty()) << ModalHook::Shown()[0].text;
    ASSERT_EQ(OpenDocumentCount(), 1);

    auto* child = dynamic_cast<CChildFrame*>(Frame()->MDIGetActive());
    ASSERT_NE(child, nullptr);
    CView* view = child->GetActiveView();
    ASSERT_NE(view, nullptr);
    view->Invalidate();
    view->UpdateWindow();

    CFormSearch* form = child->GetSearchBar().GetFormSearch();
    ASSERT_NE(form, nullptr);
    form->m_edtKeyword.SetFocus();
    ASSERT_EQ(::GetFocus(), form->m_edtKeyword.m_hWnd);
    Stop();
}

} // namespace
