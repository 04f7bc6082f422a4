// The search bar on the delivered map of central Hanoi: Vietnamese street
// names found with and without their tones, and shown with their diacritics.
#include "SearchBarFixture.h"

#include "app/resource.h"

#include "platform/base/ModalHook.h"
#include "platform/ui/ControlWindow.h"

#include <QTableWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

class HanoiSearch : public SearchBarTest {
protected:
    void OpenHanoi()
    {
        fs::copy(fs::path(TOVRIN_SOURCE_DIR) / "maps" / "hanoi", m_dir.File("hanoi"), fs::copy_options::recursive);
        OpenMapList(m_dir.File("hanoi/hanoi.QLM"));
        ASSERT_NE(m_frame, nullptr);
        const std::vector<std::string> tables = Tables();
        const auto streets = std::find_if(tables.begin(), tables.end(),
                                          [](const std::string& t) { return t.rfind("Streets", 0) == 0; });
        ASSERT_NE(streets, tables.end());
        SelectTable(static_cast<int>(streets - tables.begin()));
    }

    // The names of the results, each once.
    std::set<std::string> ResultNames()
    {
        std::set<std::string> names;
        CListCtrl& list = Form().m_lstResults;
        for (int i = 0; i < list.GetItemCount(); ++i)
            names.insert(list.GetItemText(i, 0).GetString());
        return names;
    }
};

TEST_F(HanoiSearch, FindsStreetsWithAndWithoutTheirTones)
{
    OpenHanoi();
    const struct {
        const char* typed;
        const char* street;
    } cases[] = {
        {"Ha\xf8ng Gai", "Pho\xe1 Ha\xf8ng Gai"},
        {"hang gai", "Pho\xe1 Ha\xf8ng Gai"},
        {"\xd1inh Tie\xe2n Hoa\xf8ng", "Pho\xe1 \xd1inh Tie\xe2n Hoa\xf8ng"},
        {"dinh tien hoang", "Pho\xe1 \xd1inh Tie\xe2n Hoa\xf8ng"},
    };
    for (const auto& c : cases) {
        Type(c.typed);
        EXPECT_EQ(ResultNames(), std::set<std::string>{c.street}) << c.typed;
    }
}

TEST_F(HanoiSearch, TheInformationDialogShowsTheNameWithItsDiacritics)
{
    OpenHanoi();
    Type("dinh tien hoang");
    ASSERT_GT(Form().m_lstResults.GetItemCount(), 0);
    SelectResult(0);
    QString shown;
    ModalHook::QueueDialogAnswer(IDD_STREET_INFO, IDCANCEL, [&](CObject& dialog) {
        CWnd* list = static_cast<CWnd&>(dialog).GetDlgItem(IDC_FIELD_LIST);
        auto* table = qobject_cast<QTableWidget*>(ControlWindow::Of(list->m_hWnd)->Widget());
        for (int row = 0; table && row < table->rowCount(); ++row)
            if (table->item(row, 0) && table->item(row, 0)->text() == "Name")
                shown = table->item(row, 1)->text();
    });
    FormCommand(ID_FAVORITE_INFORMATION);
    ASSERT_NE(ModalHook::LastShown(), nullptr);
    EXPECT_EQ(ModalHook::LastShown()->dialogId, IDD_STREET_INFO);
    EXPECT_EQ(shown.toStdString(), "Ph\u1ed1 \u0110inh Ti\u00ean Ho\u00e0ng");
}

} // namespace
