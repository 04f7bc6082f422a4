// The information dialogs of a map object: the field lists from a real
// attribute row, the picture and media buttons, and opening their files
// from the media directory.
#include "app/search/CSocietyInfoDlg.h"

#include "app/search/CStreetInfoDlg.h"
#include "app/map/CTovrinDoc.h"
#include "app/shell/resource.h"

#include "platform/base/ModalHook.h"
#include "platform/base/msgbox.h"
#include "platform/dao/CDaoDatabase.h"
#include "platform/dao/CDaoRecordset.h"
#include "platform/ui/winapi/dialogtypes.h"
#include "platform/ui/winapi/shellapi.h"
#include "platform/ui/winapi/windowapi.h"
#include "tests/support/AttributeDatabase.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;

// What a running information dialog showed.
struct Shown {
    // Field name and value as the list shows them, in the list's order.
    Rows rows;
    // Remains false when the dialog has no such button, so "absent" and "disabled" read the same.
    bool picture = false;
    bool media = false;
    int fieldWidth = 0;
    std::vector<std::string> columns;
};

// Has to run while the dialog is open, because its controls go with its window; the tests call it
// from the answer they queue. The result holds copies and can be used after DoModal has returned.
Shown Read(CDialog& dialog, CListCtrl& list)
{
    Shown shown;
    for (int i = 0; i < list.GetItemCount(); ++i)
        shown.rows.emplace_back(list.GetItemText(i, 0).str(), list.GetItemText(i, 1).str());
    if (CWnd* picture = dialog.GetDlgItem(IDC_PICTURE))
        shown.picture = picture->IsWindowEnabled();
    if (CWnd* media = dialog.GetDlgItem(IDC_MEDIA))
        shown.media = media->IsWindowEnabled();
    shown.fieldWidth = list.GetColumnWidth(0);
    for (int c = 0; c < 2; ++c) {
        // GetColumn copies the heading into this buffer, so the text is taken out before the next
        // round clears it.
        char text[32] = {};
        LVCOLUMN column{};
        column.mask = LVCF_TEXT;
        column.pszText = text;
        column.cchTextMax = sizeof text;
        if (list.GetColumn(c, &column))
            shown.columns.push_back(text);
    }
    return shown;
}

// Each test gets its own folder, database and document. The rows are chosen for their file names:
// real ones, missing ones, "null" in two spellings, a database null, an empty text and a blank.
class InfoDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        ModalHook::Reset();
        // The records of message boxes and of shell calls outlive a test, so both are cleared
        // before anything is counted.
        ResetShellExecuteCalls();
        // Each row starts with the graphic id by which OpenRow finds it. The name and the district
        // follow as third and fourth value, then the columns the table adds for itself; nullptr
        // stores a database null.
        CreateAttributeDatabase(
            m_dir.File("city.db"),
            {AttributeTable("Banks", {{"Picture", "TEXT(255)"}, {"Media", "TEXT(255)"}})
                 .Row({4, "acb", "ACB", nullptr, "acb.bmp", "null"})
                 .Row({8, "vcb", "Vietcombank", "Q1", "NULL", "gone.avi"})
                 .Row({12, "ex", "Escape", "Q2", "..\\secret.txt", "sub\\clip.avi"})
                 .Row({16, "bidv", "BIDV", "Q3", "", " "})
                 .Row({20, "long", "Long", std::string(100000, 'y'), "acb.bmp", nullptr}),
             AttributeTable("Streets", {{"Length", "DOUBLE"}, {"Lanes", "LONG"}})
                 .Row({7, "avenyn", "Avenyn", "Centrum", 1.5, nullptr})});
        m_dir.Write("MEDIA/acb.bmp", "BM");
        m_dir.Write("MEDIA/sub/clip.avi", "RIFF");
        // Lies beside MEDIA and not in it, so that a name with ".." has a real file to reach.
        m_dir.Write("secret.txt", "keep out");
        m_doc.m_strMediaDirectory = m_dir.File("MEDIA").c_str();
        // Comes last, as the database file has to be complete before it is opened.
        m_db.Open(m_dir.File("city.db").c_str());
    }
    void TearDown() override { ModalHook::Reset(); }

    // A recordset on the row of a graphic id, as the search form opens it.
    void OpenRow(CDaoRecordset& rs, const char* table, int id)
    {
        // The table name goes into the statement as it is, in brackets; only the tests' own
        // constants are passed.
        CString sql;
        sql.Format("SELECT * FROM [%s] WHERE [VemOra_GraphicID]=%d", table, id);
        rs.Open(dbOpenDynaset, sql);
    }

    // Runs the society dialog on a row, pressing the buttons given (each
    // press an answer of its own), and gives what it showed.
    Shown RunSociety(int id, std::vector<int> presses = {})
    {
        // The recordset is declared before the dialog that holds a pointer to it, so it is still
        // alive when the dialog is destroyed.
        CDaoRecordset rs(&m_db);
        OpenRow(rs, "Banks", id);
        CSocietyInfoDlg dialog(&m_doc, &rs);
        Shown shown;
        // The first answer also carries the reading, so the dialog is seen as it opened. The
        // lambda refers to "shown" here, which holds as DoModal runs before this method returns.
        ModalHook::QueueDialogAnswer(IDD_SOCIETY_INFO, presses.empty() ? IDCANCEL : presses[0], [&](CObject& d) {
            auto& dlg = static_cast<CSocietyInfoDlg&>(d);
            shown = Read(dlg, dlg.m_fieldList);
        });
        // Starts at 1 because the first press is already queued. Two presses make three answers:
        // press, press, cancel.
        for (std::size_t i = 1; i < presses.size(); ++i)
            ModalHook::QueueDialogAnswer(IDD_SOCIETY_INFO, presses[i]);
        // A press leaves the dialog open, so a closing answer is needed after it. Without presses
        // the first answer was already IDCANCEL.
        if (!presses.empty())
            ModalHook::QueueDialogAnswer(IDD_SOCIETY_INFO, IDCANCEL);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        rs.Close();
        return shown;
    }

    std::vector<std::string> MessagesShown() const
    {
        // The hook records dialogs as well as message boxes, and the information dialog itself
        // would be among them, so only the boxes are taken.
        std::vector<std::string> texts;
        for (const ModalRecord& r : ModalHook::Shown())
            if (r.kind == ModalRecord::messageBox)
                texts.push_back(r.text);
        return texts;
    }

    // Declared first and therefore destroyed last: the database is closed before the folder with
    // its file is removed.
    TempDir m_dir;
    CTovrinDoc m_doc;
    CDaoDatabase m_db;
};

TEST_F(InfoDialogs, ASocietyRowListsItsFieldsAndLetsTheFileNamesSteerTheButtons)
{
    // Row 4 has a null district, the picture "acb.bmp" and the media name "null".
    const Shown shown = RunSociety(4);
    // Six fields: the name and the district are rows (a null value shows
    // empty); the picture and media names are not.
    EXPECT_EQ(shown.rows, (Rows{{"Name", "ACB"}, {"District", ""}}));
    EXPECT_TRUE(shown.picture);
    // "null" in any case names no file.
    EXPECT_FALSE(shown.media);
    EXPECT_EQ(shown.columns, (std::vector<std::string>{"Field", "Value"}));
    EXPECT_EQ(shown.fieldWidth, 70);
    EXPECT_EQ(ModalHook::LastShown()->caption, "Society information");

    const Shown other = RunSociety(8);
    EXPECT_EQ(other.rows, (Rows{{"Name", "Vietcombank"}, {"District", "Q1"}}));
    EXPECT_FALSE(other.picture);
    // "gone.avi" does not exist, yet the button is enabled: the name alone decides, and the file
    // is looked for when the button is pressed.
    EXPECT_TRUE(other.media);

    // A place added on the map has empty names: no file either.
    const Shown added = RunSociety(16);
    // The picture name of row 16 is empty and its media name a single blank; a blank counts as no
    // name too.
    EXPECT_FALSE(added.picture);
    EXPECT_FALSE(added.media);
}

// A value longer than its field allows (another program wrote it) is shown
// cut to the field's length, saying so; the fields behind it still count.
TEST_F(InfoDialogs, AValueLongerThanItsFieldIsShownCutAndSaysSo)
{
    const Shown shown = RunSociety(20);
    // The district holds 100000 characters in a field of 255. The note comes on top of the 255
    // characters and is not counted in them.
    EXPECT_EQ(shown.rows,
              (Rows{{"Name", "Long"}, {"District", std::string(255, 'y') + " ... (cut to 255 characters)"}}));
    // The picture column lies behind the cut district, so its name must still be read from the
    // right place.
    EXPECT_TRUE(shown.picture);
    EXPECT_FALSE(shown.media);
}

TEST_F(InfoDialogs, PictureOpensTheFileOfTheMediaDirectoryWithTheShell)
{
    RunSociety(4, {IDC_PICTURE});
    ASSERT_EQ(ShellExecuteCalls().size(), 1u);
    const ShellExecuteRecord& call = ShellExecuteCalls()[0];
    EXPECT_EQ(call.operation, "open");
    // Compared as paths and not as texts, so that a doubled or different separator does not
    // matter.
    EXPECT_EQ(std::filesystem::path(call.resolvedPath), std::filesystem::path(m_dir.File("MEDIA/acb.bmp")));
    EXPECT_TRUE(MessagesShown().empty());
}

// The media folder is there, the file is not: the message names the file
// (the invalid media path message is for a folder that is not there).
TEST_F(InfoDialogs, AMissingFileIsNamedAndLeavesTheDialogOpen)
{
    // Media, then Media again: the dialog stays for the second press.
    RunSociety(8, {IDC_MEDIA, IDC_MEDIA});
    EXPECT_TRUE(ShellExecuteCalls().empty());
    // The same message twice, one for each press.
    const std::vector<std::string> expected(
        2, m_dir.File("MEDIA/gone.avi") + "\nThere is no such file in the map's media folder " + m_dir.File("MEDIA") +
               ".");
    EXPECT_EQ(MessagesShown(), expected);
    const ModalRecord* box = nullptr;
    for (const ModalRecord& r : ModalHook::Shown())
        if (r.kind == ModalRecord::messageBox)
            box = &r;
    // The pointer ends at the last message box; this check keeps the next line from using a null
    // one.
    ASSERT_NE(box, nullptr);
    // The type also carries the buttons, so all but the icon bits are masked out.
    EXPECT_EQ(box->type & MB_ICONMASK, MB_ICONINFORMATION);
}

TEST_F(InfoDialogs, AMediaDirectoryThatDoesNotExistShowsTheMessage)
{
    // Set before the dialog is made. The row still names "acb.bmp", so the button is enabled and
    // can be pressed.
    m_doc.m_strMediaDirectory = m_dir.File("NoSuchFolder").c_str();
    RunSociety(4, {IDC_PICTURE});
    EXPECT_TRUE(ShellExecuteCalls().empty());
    EXPECT_EQ(MessagesShown(), std::vector<std::string>{"Media path is invalid.\nPlease choose configuration."});
}

TEST_F(InfoDialogs, AFileNoProgramOpensIsNamed)
{
    // "false" is the command that does nothing but fail, so the file is found and handed over, but
    // opening it does not succeed.
    SetDocumentOpener("false");
    RunSociety(4, {IDC_PICTURE});
    // Comes before the checks because a failed ASSERT leaves the test at once, and the setting
    // would then stay for the tests after it.
    SetDocumentOpener("");
    // The attempt is recorded although it failed.
    ASSERT_EQ(ShellExecuteCalls().size(), 1u);
    EXPECT_EQ(MessagesShown(), std::vector<std::string>{m_dir.File("MEDIA/acb.bmp") +
                                                        "\nNo program on this computer opens files of this kind."});
}

TEST_F(InfoDialogs, ANameFromTheRowCannotLeadOutOfTheMediaDirectory)
{
    // Row 12: picture "..\secret.txt" (a file that exists beside the media
    // folder), media "sub\clip.avi" (inside it).
    RunSociety(12, {IDC_PICTURE, IDC_MEDIA});
    // Two presses and one call: the first is refused, the dialog stays open, and the second opens
    // its file.
    ASSERT_EQ(ShellExecuteCalls().size(), 1u);
    EXPECT_EQ(std::filesystem::path(ShellExecuteCalls()[0].resolvedPath),
              std::filesystem::path(m_dir.File("MEDIA/sub/clip.avi")));
    // The path is shown with its ".." worked out: "..\secret.txt" from MEDIA is the file beside
    // it.
    EXPECT_EQ(MessagesShown(), std::vector<std::string>{m_dir.File("secret.txt") +
                                                        "\nThere is no such file in the map's media folder " +
                                                        m_dir.File("MEDIA") + "."});
}

struct MediaCase {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    const char* file;
    const char* found; // below the test folder; nullptr when refused
};

// Takes the folder and files from the fixture and adds the parameter, so each case runs against a
// folder of its own.
class MediaFileTest : public InfoDialogs, public ::testing::WithParamInterface<MediaCase> {};

TEST_P(MediaFileTest, TakesOnlyRegularFilesInsideTheDirectory)
{
    const MediaCase& c = GetParam();
    // Calls the lookup directly, without a dialog; an empty result is its answer for anything it
    // refuses.
    const std::string found = FindMediaFile(m_doc.m_strMediaDirectory, c.file);
    if (!c.found)
        EXPECT_EQ(found, "");
    else
        EXPECT_EQ(std::filesystem::path(found), std::filesystem::path(m_dir.File(c.found)));
}

// What counts is where the path ends, not whether it holds "..": "sub\..\acb.bmp" comes back to
// MEDIA and is found, "sub/../../secret.txt" ends one folder above and is refused. Both slashes
// separate folders. "ACB.BMP" gives the name as it is on the disk, and a folder is not accepted as
// a file.
INSTANTIATE_TEST_SUITE_P(Rows, MediaFileTest,
                         ::testing::Values(MediaCase{"Plain", "acb.bmp", "MEDIA/acb.bmp"},
                                           MediaCase{"AnyLetterCase", "ACB.BMP", "MEDIA/acb.bmp"},
                                           MediaCase{"InASubfolder", "sub\\clip.avi", "MEDIA/sub/clip.avi"},
                                           MediaCase{"BackInsideAfterDotDot", "sub\\..\\acb.bmp", "MEDIA/acb.bmp"},
                                           MediaCase{"UpAndOut", "..\\secret.txt", nullptr},
                                           MediaCase{"UpAndOutWithSlashes", "sub/../../secret.txt", nullptr},
                                           MediaCase{"RootedNameStaysInside", "/secret.txt", nullptr},
                                           MediaCase{"EmptyNameIsTheFolder", "", nullptr},
                                           MediaCase{"AFolder", "sub", nullptr},
                                           MediaCase{"Missing", "none.bmp", nullptr}),
                         [](const ::testing::TestParamInfo<MediaCase>& info) { return info.param.name; });

TEST_F(InfoDialogs, NoMediaDirectoryFindsNothing)
{
    // The file exists in the test's MEDIA folder, but with no directory given there is no place to
    // look, and no other folder may step in.
    EXPECT_EQ(FindMediaFile("", "acb.bmp"), "");
}

TEST_F(InfoDialogs, ARecordsetWithoutARowShowsAnEmptyList)
{
    // No row has the id 999. The picture button is pressed although it is disabled, to show that
    // its handler also copes with having no row.
    const Shown shown = RunSociety(999, {IDC_PICTURE});
    EXPECT_TRUE(shown.rows.empty());
    EXPECT_FALSE(shown.picture);
    EXPECT_FALSE(shown.media);
    EXPECT_TRUE(ShellExecuteCalls().empty());
    EXPECT_TRUE(MessagesShown().empty());
}

TEST_F(InfoDialogs, AStreetRowListsEveryFieldFromTheName)
{
    CDaoRecordset rs(&m_db);
    OpenRow(rs, "Streets", 7);
    CStreetInfoDlg dialog(&rs);
    Shown shown;
    ModalHook::QueueDialogAnswer(IDD_STREET_INFO, IDCANCEL, [&](CObject& d) {
        auto& dlg = static_cast<CStreetInfoDlg&>(d);
        shown = Read(dlg, dlg.m_fieldList);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // Unlike a society's, all fields from the name on are rows. With no display unit set, the
    // length 1.5 is written with six decimals and no unit; the null "Lanes" is an empty text.
    EXPECT_EQ(shown.rows,
              (Rows{{"Name", "Avenyn"}, {"District", "Centrum"}, {"Length", "1.500000"}, {"Lanes", ""}}));
    EXPECT_EQ(shown.columns, (std::vector<std::string>{"Field", "Value"}));
    EXPECT_EQ(ModalHook::LastShown()->caption, "Street information");
    // The dialog's font went with its window.
    EXPECT_EQ(dialog.m_font.GetSafeHandle(), nullptr);
}

// The street layer is in metres here.
TEST_F(InfoDialogs, AStreetsLengthIsShownInTheDisplayUnitWithItsName)
{
    // The first number is the layer's unit, the second the one to show. 1.5 metres are 1.5 * 100 =
    // 150 centimetres and 1.5 / 0.3048 = 4.921 feet. With no units given the number stays as the
    // database holds it, with six decimals instead of three.
    const struct {
        LengthDisplay units;
        std::string length;
    } rows[] = {
        {{}, "1.500000"},
        {{4, 2}, "1.500 Metres"},
        {{4, 1}, "150.000 Centimetres"},
        {{4, 7}, "4.921 Feet"},
    };
    for (const auto& row : rows) {
        CDaoRecordset rs(&m_db);
        OpenRow(rs, "Streets", 7);
        CStreetInfoDlg dialog(&rs);
        // Has to be set before DoModal, since the list is read as the dialog opens.
        dialog.m_length = row.units;
        Shown shown;
        ModalHook::QueueDialogAnswer(IDD_STREET_INFO, IDCANCEL, [&](CObject& d) {
            auto& dlg = static_cast<CStreetInfoDlg&>(d);
            shown = Read(dlg, dlg.m_fieldList);
        });
        dialog.DoModal();
        // Guards the fixed indexes below: row 2 is the length and row 3 the lanes.
        ASSERT_EQ(shown.rows.size(), 4u);
        EXPECT_EQ(shown.rows[2], (std::pair<std::string, std::string>{"Length", row.length})) << row.length;
        EXPECT_EQ(shown.rows[3].second, "") << "other fields as they are";
        rs.Close();
    }
}

} // namespace
