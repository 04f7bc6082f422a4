// The search bar on the delivered map of central Hanoi: Vietnamese street
// and place names found with and without their tones, and shown with their
// diacritics; the places' addresses and telephones; a place added with Edit
// Point, its row in the fields of the point dialog.
#include "HanoiWindowFixture.h"
#include "SearchBarFixture.h"

#include "app/search/CFormSearch.h"
#include "app/shell/CMainFrame.h"
#include "app/map/CTovrinDoc.h"
#include "app/shell/programresources.h"
#include "app/shell/resource.h"

#include "engine/views/CEditLayerView.h"
#include "engine/views/CPointDataDlg.h"

#include "platform/base/ModalHook.h"
#include "platform/ui/qt/ControlWindow.h"
#include "platform/ui/qt/ListViewControl.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTableView>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

// Types a text into a control of a dialog, key by key, as a person does.
void TypeInto(CWnd& dialog, UINT id, const char* utf8)
{
    dialog.GetDlgItem(id)->SetFocus();
    QWidget* widget = ControlWindow::Of(dialog.GetDlgItem(id)->m_hWnd)->Widget();
    for (char32_t c : QString::fromUtf8(utf8).toUcs4()) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUcs4(&c, 1));
        QCoreApplication::sendEvent(widget, &press);
    }
}

// The rows of an information dialog's field list as the user reads them.
std::vector<std::string> FieldRows(CObject& dialog)
{
    std::vector<std::string> rows;
    CWnd* list = static_cast<CWnd&>(dialog).GetDlgItem(IDC_FIELD_LIST);
    static_cast<ListViewControl*>(ControlWindow::Of(list->m_hWnd))->Sync();
    auto* table = qobject_cast<QTableView*>(ControlWindow::Of(list->m_hWnd)->Widget());
    QAbstractItemModel* model = table ? table->model() : nullptr;
    for (int row = 0; model && row < model->rowCount(); ++row)
        rows.push_back(
            (model->index(row, 0).data().toString() + " = " + model->index(row, 1).data().toString()).toStdString());
    return rows;
}

class HanoiSearch : public SearchBarTest {
protected:
    void OpenHanoi(const char* table = "Streets")
    {
        fs::copy(fs::path(TOVRIN_SOURCE_DIR) / "maps" / "hanoi", m_dir.File("hanoi"), fs::copy_options::recursive);
        OpenMapList(m_dir.File("hanoi/hanoi.QLM"));
        ASSERT_NE(m_frame, nullptr);
        SelectNamedTable(table);
    }

    void SelectNamedTable(const std::string& table)
    {
        const std::vector<std::string> tables = Tables();
        const auto row = std::find_if(tables.begin(), tables.end(),
                                      [&](const std::string& t) { return t.rfind(table, 0) == 0; });
        ASSERT_NE(row, tables.end()) << table;
        SelectTable(static_cast<int>(row - tables.begin()));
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
    std::vector<std::string> rows;
    ModalHook::QueueDialogAnswer(IDD_STREET_INFO, IDCANCEL, [&](CObject& dialog) { rows = FieldRows(dialog); });
    FormCommand(ID_FAVORITE_INFORMATION);
    ASSERT_NE(ModalHook::LastShown(), nullptr);
    EXPECT_EQ(ModalHook::LastShown()->dialogId, IDD_STREET_INFO);
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Name = Ph\u1ed1 \u0110inh Ti\u00ean Ho\u00e0ng"), rows.end());
}

// The places of the map's data are found by their names, with and without
// tones; their information shows what the data says of them, and locating
// one marks it on the map.
TEST_F(HanoiSearch, FindsThePlacesAndShowsTheirAddressAndTelephone)
{
    OpenHanoi("Places");
    Type("ca\xf8 phe\xe2");   // "cà phê", as typed in VNI
    EXPECT_GT(Form().m_lstResults.GetItemCount(), 50);
    EXPECT_EQ(ResultNames().count("Ca\xf8 Phe\xe2 Giang"), 1u);
    Type("little hanoi");
    EXPECT_EQ(ResultNames(), (std::set<std::string>{"Little Hanoi", "Nha\xf8 Ha\xf8ng Little Hanoi",
                                                    "The Little Hanoi Caffe and tea"}));
    const struct {
        const char* typed;
        const char* name;
        std::vector<std::string> rows;
    } cases[] = {
        {"little hanoi", "Nha\xf8 Ha\xf8ng Little Hanoi",
         {"Name = Nhà Hàng Little Hanoi", "Address = 21 Phố Hàng Gai", "Telephone = ", "Comment = Restaurant"}},
        {"pho 10", "Pho 10",
         {"Name = Pho 10", "Address = 10 Phố Lý Quốc Sư", "Telephone = +84438257338",
          "Comment = Restaurant: vietnamese; open Mo-Su 06:00-22:00"}},
    };
    for (const auto& c : cases) {
        Type(c.typed);
        const int row = ResultRow(c.name);
        ASSERT_GE(row, 0) << c.name;
        SelectResult(row);
        std::vector<std::string> rows;
        ModalHook::QueueDialogAnswer(IDD_SOCIETY_INFO, IDCANCEL, [&](CObject& dialog) { rows = FieldRows(dialog); });
        FormCommand(ID_FAVORITE_INFORMATION);
        EXPECT_EQ(rows, c.rows) << c.name;
        // Locating it centres the map on the place and marks it there.
        const std::size_t centred = View().m_centred.size();
        FormCommand(ID_FAVORITE_VIEW);
        ASSERT_EQ(View().m_centred.size(), centred + 1) << c.name;
        const std::array<double, 4> at = View().m_centred.back();
        EXPECT_EQ(at[0], at[2]);
        EXPECT_EQ(at[1], at[3]);
        ASSERT_EQ(View().m_markers.GetSize(), 1);
        EXPECT_EQ(View().m_markers[0].x, at[0]);
        EXPECT_EQ(View().m_markers[0].y, at[1]);
    }
}

// The delivered map opens with its places current: Edit Point adds a place
// there, its row takes the dialog's texts in VNI under the dialog's own
// fields, the search finds it and the information dialog shows it.
TEST_F(HanoiWindow, EditPointAddsAPlaceWithItsRowInTheDialogsFields)
{
    OpenHanoi();
    Command(ID_METHOD_EDIT_POINT);
    EXPECT_EQ(m_doc->GetAttributeTableName(m_doc->GetCurrentLayer()), "Places");
    Command(ID_ADD_POINT);
    std::string caption;
    ModalHook::QueueDialogAnswer(IDD_POINT_DATA, IDOK, [&](CObject& d) {
        auto& dialog = static_cast<CPointDataDlg&>(d);
        CString text;
        dialog.GetDlgItemText(IDC_POINT_CAPTION, text);
        caption = text.GetString();
        TypeInto(dialog, IDC_POINT_NAME, "Nhà Hát Lớn");
        TypeInto(dialog, IDC_POINT_ADDRESS, "1 Tràng Tiền");
        TypeInto(dialog, IDC_POINT_TELFAX, "024 3933 0113");
        TypeInto(dialog, IDC_POINT_COMMENT, "Opera \"1911\"");
    });
    MapView()->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 150));
    MapView()->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(200, 150));
    EXPECT_EQ(caption, "Active Layer : Places");
    ASSERT_EQ(m_doc->GetVectorLayer(m_doc->GetCurrentLayer())->GetPointCount(), 558 + 1);

    Form().m_edtKeyword.SetWindowText("nha hat");
    do
        QCoreApplication::processEvents();
    while (Form().IsSearching());
    CListCtrl& results = Form().m_lstResults;
    ASSERT_EQ(results.GetItemCount(), 1);
    EXPECT_STREQ(results.GetItemText(0, 0), "Nha\xf8 Ha\xf9t L\xf4\xf9n");
    EXPECT_STREQ(results.GetItemText(0, 1), "1 Tra\xf8ng Tie\xe0n") << "the address stands as the district";
    results.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    std::vector<std::string> rows;
    ModalHook::QueueDialogAnswer(IDD_SOCIETY_INFO, IDCANCEL,
                                 [&](CObject& dialog) { rows = FieldRows(dialog); });
    Form().SendMessage(WM_COMMAND, ID_FAVORITE_INFORMATION, 0);
    EXPECT_EQ(rows, (std::vector<std::string>{"Name = Nhà Hát Lớn", "Address = 1 Tràng Tiền",
                                              "Telephone = 024 3933 0113", "Comment = Opera \"1911\""}));
}

} // namespace
