// The search bar over a real map: the layer list it fills from the map's
// database, the ".cfg" and ".fvr" files it reads at opening and writes at
// closing, the favourite commands of its outlook bar, its icon sizes and the
// outlook bar's reports.
#include "app/search/CSearchBar.h"

#include "tests/app/SearchBarFixture.h"

#include "app/outbar/favoritesfile.h"
#include "app/shell/resource.h"

#include "engine/documents/CEditLayerDoc.h"

#include "platform/base/ModalHook.h"
#include "platform/ui/framework/CCmdUI.h"
#include "platform/ui/framework/CSplitterWnd.h"
#include "platform/ui/winapi/windowapi.h"

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

// Holds only while "areas" is the one table listed before "Banks". A test that adds a table sorted
// ahead of them, such as "Aquarium", has to count the row itself.
constexpr int kBanksRow = 1;

std::string U32(std::uint32_t v)
{
    // Low byte first, whatever the byte order of the machine: 300 is 0x12C and gives the bytes 2C
    // 01 00 00.
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                       static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
}

// A favourite as the file stores it; names below 255 characters.
std::string Favourite(std::uint32_t layer, std::uint32_t id, const std::string& name, const std::string& district)
{
    // The length byte 0xFF is not a length but announces a 16-bit one, so longer names are spelled
    // out by hand in the tests. With "ACB" and "Q1" a record takes 4 + 4 + 1 + 3 + 1 + 2 = 15
    // bytes.
    return U32(layer) + U32(id) + static_cast<char>(name.size()) + name + static_cast<char>(district.size()) + district;
}

// What an update handler makes of a command.
struct CheckState : CCmdUI {
    // Keeps the value instead of touching a menu item or button, so a handler can be asked for its
    // state without either.
    void SetCheck(int nCheck) override { checked = nCheck; }
    // Stays -1 when no handler calls SetCheck, which tells "not handled" apart from "unticked"
    // (0).
    int checked = -1;
};

TEST_F(SearchBarTest, TheLayerListHoldsTheAttributeTablesInTheDatabasesOrderTickedByTheirLayers)
{
    // Layer 1 is set before Open because the list is checked as the opening leaves it. Banks is
    // layer 0 and Streets layer 2, so the layers' order differs from the order of the rows.
    m_map.entries[1] = NewLayerEntry(m_dir.File("areas.GLB"), "areas", false);
    Open();
    // The " +" after a name stands for a ticked row. "Zoos" is listed without it because it has a
    // table but no layer.
    EXPECT_EQ(Tables(), (Texts{"areas", "Banks +", "Streets +", "Zoos"}))
        << "no hidden, system or link table; a table no layer names is not ticked";
    // The search starts before the first row, so 0 means that row 0 is already selected after
    // opening.
    EXPECT_EQ(LayerList().GetNextItem(-1, LVNI_SELECTED), 0);
    EXPECT_EQ(LayerList().m_bEnabled, 1);
    EXPECT_EQ(OutBar().GetCurrentFolder(), 0);
    EXPECT_EQ(OutBar().GetSelectedItem(), 0);

    // Row i stands for linked layer i: unticking "Banks" hides layer 0.
    LayerList().SetCheck(kBanksRow, FALSE);
    EXPECT_FALSE(m_doc->IsLayerVisible(0));
    // The street layer is looked at too, so that hiding every layer would not pass as hiding the
    // right one.
    EXPECT_TRUE(m_doc->IsLayerVisible(2));
}

TEST_F(SearchBarTest, ATableNoLayerNamesShiftsNoRowOntoAnotherTablesLayer)
{
    // "Aquarium" comes first in the database but names no layer.
    m_tables.push_back(AttributeTable("Aquarium").Row({1, "fish", "Fish", "Q3"}));
    Open();
    ASSERT_EQ(Tables(), (Texts{"Aquarium", "areas +", "Banks +", "Streets +", "Zoos"}));
    // With "Aquarium" in row 0, Banks moves from row 1 to row 2 while its layer stays 0. Code that
    // took the row, or the row less one, for the layer would now reach Streets or areas.
    SelectTable(2);
    SelectResult(ResultRow("O'Brien"));
    FormCommand(ID_FAVORITE_VIEW);
    ASSERT_EQ(View().m_centred.size(), 1u) << "the Banks row locates in the Banks layer";
    // The pair 50, 60 comes twice: the place has no extent of its own.
    EXPECT_EQ(View().m_centred[0], (std::array<double, 4>{50, 60, 50, 60}));
    FormCommand(ID_ADD_FAVORITES);
    ASSERT_EQ(OutBar().GetFavorites().GetSize(), 1);
    // The favourite stores the layer's index, 0, and not the list row, 2. The file keeps this
    // number, so a row number here would point to a wrong layer after the next reading.
    EXPECT_EQ(OutBar().GetFavorites()[0].m_dwLayerIndex, 0u);

    LayerList().SetCheck(3, FALSE);
    EXPECT_FALSE(m_doc->IsLayerVisible(2)) << "the Streets row hides the street layer";
    EXPECT_TRUE(m_doc->IsLayerVisible(0));
    // Row 0 is "Aquarium". Both commands run on a selected result, and the two counts must stay at
    // the 1 they reached with the Banks row.
    SelectTable(0);
    SelectResult(0);
    FormCommand(ID_FAVORITE_VIEW);
    FormCommand(ID_ADD_FAVORITES);
    EXPECT_EQ(View().m_centred.size(), 1u) << "a table without a layer locates nothing";
    EXPECT_EQ(OutBar().GetFavorites().GetSize(), 1);
}

TEST_F(SearchBarTest, ADatabaseThatCannotOpenListsNothingButTheMapsFilesAreStillRead)
{
    m_dir.Write("city.cfg", "[Configuration]\r\nUnit Type=7\r\n");
    m_dir.Write("city.fvr", U32(1) + Favourite(0, 1, "ACB", "Q1"));
    // Only the window is opened here; the test calls OpenMapDatabase itself, which leaves room to
    // swap the database file in between.
    OpenWindow();
    // Another file in the database's place.
    std::filesystem::remove(m_dir.File("city.db"));
    m_dir.Write("city.db", "this is no database");
    OutBar().OpenMapDatabase();
    // Searching without a database has to end quietly with an empty result list.
    Form().Search();
    EXPECT_EQ(OutBar().GetMapDatabase(), nullptr);
    EXPECT_EQ(Tables(), Texts{});
    EXPECT_EQ(Results(), Texts{});
    // 7 comes from the file; a configuration that was skipped or read as defaults would give
    // another number.
    EXPECT_EQ(m_doc->m_nUnitType, 7);
    EXPECT_EQ(Favorites(), Texts{"ACB [Q1]"});
    EXPECT_EQ(LastMessage(), "") << "a database that will not open is not reported";
}

TEST_F(SearchBarTest, WithoutItsMapListFileTheBarReadsAndWritesNothing)
{
    const std::string cfg = "[Configuration]\r\nUnit Type=7\r\n";
    m_dir.Write("city.cfg", cfg);
    OpenWindow();
    // The list file goes after the window is up and before OpenMapDatabase, the step that depends
    // on it.
    std::filesystem::remove(m_listPath);
    OutBar().OpenMapDatabase();
    EXPECT_EQ(OutBar().GetMapDatabase(), nullptr);
    EXPECT_EQ(Tables(), Texts{});
    // Neither the file's 7 nor the default 3 that a missing key gives: the configuration was not
    // loaded at all, not even with its defaults.
    EXPECT_EQ(m_doc->m_nUnitType, 0);
    Close();
    // Closing must not write over the settings either, since the document's values never came from
    // this file.
    EXPECT_EQ(TempDir::Read(ConfigurationPath()), cfg);
    EXPECT_FALSE(std::filesystem::exists(FavoritesPath()));
}

TEST_F(SearchBarTest, TheConfigurationGoesBackWithTheNumbersThatSteerNothingKept)
{
    m_dir.Write("city.cfg", "; written by hand\r\n[Configuration]\r\nUnit Type=5\r\nInterface Type=7\r\n"
                            "Search Type=65536\r\nAuto Search=0\r\nMedia Directory=D:\\Media\\City\r\n");
    Open();
    EXPECT_EQ(m_doc->m_nUnitType, 5);
    EXPECT_EQ(m_doc->m_nInterfaceType, 7);
    // 65536 does not fit in 16 bits, so this value would come back as 0 if it passed through a
    // narrower type.
    EXPECT_EQ(m_doc->m_nSearchType, 65536);
    EXPECT_EQ(m_doc->m_nAutoSearch, 0);
    EXPECT_EQ(m_doc->m_strMediaDirectory, "D:\\Media\\City");
    // One value is changed, so the file compared below may differ from the one read in the "Unit
    // Type" line alone; the comment line and the order of the keys have to survive.
    m_doc->m_nUnitType = 2;
    Close();
    EXPECT_EQ(TempDir::Read(ConfigurationPath()),
              "; written by hand\r\n[Configuration]\r\nUnit Type=2\r\nInterface Type=7\r\n"
              "Search Type=65536\r\nAuto Search=0\r\nMedia Directory=D:\\Media\\City\r\n");
}

TEST_F(SearchBarTest, MissingOrDamagedConfigurationValuesReadAsTheirDefaults)
{
    // The bar and its document are needed, but each case below calls LoadConfiguration directly on
    // a file of its own.
    Open();
    // An empty directory becomes the file's folder followed by "MEDIA", in
    // the path form of the file: "/maps/hue/MEDIA" here.
    const std::string media = m_dir.File("MEDIA");
    const std::string longDirectory(300, 'd');
    // A missing key gives the default: 3 for the unit, 0 for interface and search type, 1 for auto
    // search. A value that is there but no number, "km", reads as 0, while the empty "Auto
    // Search=" gives the default 1. The case with zero bytes passes explicit lengths, as a plain
    // literal would end at the first of them.
    const struct {
        const char* what;
        std::string bytes; // empty: no file
        int unit, interface, search, autoSearch;
        std::string media; // empty: the folder's "MEDIA"
    } cases[] = {
        {"no file", "", 3, 0, 0, 1, ""},
        {"no media directory", "[Configuration]\r\nSearch Type=2\r\n", 3, 0, 2, 1, ""},
        {"another section", "[Other]\r\nUnit Type=9\r\n", 3, 0, 0, 1, ""},
        {"bytes that are no text", std::string("\0\xff[Configuration", 16) + std::string(1, '\0') + "\r\nUnit Type\x01=4", 3, 0, 0, 1, ""},
        {"values that are no numbers", "[Configuration]\r\nUnit Type=km\r\nAuto Search=\r\n", 0, 0, 0, 1, ""},
        {"a media directory too long", "[Configuration]\r\nMedia Directory=" + longDirectory + "\r\n", 3, 0, 0, 1,
         longDirectory.substr(0, 259)},
    };
    // All cases load into the same document, so a default has to be assigned and not just left
    // alone: the search type 2 of the second case must be 0 again in the third.
    for (const auto& c : cases) {
        const std::string path = m_dir.File(std::string("case.cfg"));
        // The file of the case before would otherwise still be there for a case that wants none.
        std::filesystem::remove(path);
        if (!c.bytes.empty())
            m_dir.Write("case.cfg", c.bytes);
        OutBar().LoadConfiguration(path.c_str());
        EXPECT_EQ(m_doc->m_nUnitType, c.unit) << c.what;
        EXPECT_EQ(m_doc->m_nInterfaceType, c.interface) << c.what;
        EXPECT_EQ(m_doc->m_nSearchType, c.search) << c.what;
        EXPECT_EQ(m_doc->m_nAutoSearch, c.autoSearch) << c.what;
        // Of the 300 characters of the long directory the first 259 are kept; it is cut, not
        // replaced by the default.
        EXPECT_EQ(m_doc->m_strMediaDirectory, (c.media.empty() ? media : c.media).c_str()) << c.what;
    }
    // The folder is taken from the text of the path by its backslashes, so this has to work on a
    // system whose own separator is the slash.
    OutBar().LoadConfiguration("C:\\Maps\\Hue\\hue.cfg");
    EXPECT_EQ(m_doc->m_strMediaDirectory, "C:\\Maps\\Hue\\MEDIA") << "a stored Windows path keeps its form";
}

TEST_F(SearchBarTest, FavouritesAreReadAtOpeningAndWrittenInTheirOrderAtClosing)
{
    const std::string longName(300, 'n');
    // The second record is built by hand because its name has 300 characters: the byte FF, then
    // the length in 16 bits, 2C 01, low byte first. The district after it is short and has a
    // single length byte.
    m_dir.Write("city.fvr", U32(2) + Favourite(0, acb, "ACB", "Q1") + U32(1) + U32(market) + "\xFF\x2C\x01" +
                                longName + "\x02Q5");
    Open();
    EXPECT_EQ(Favorites(), (Texts{"ACB [Q1]", longName + " [Q5]"}));
    ASSERT_EQ(OutBar().GetFavorites().GetSize(), 2);
    EXPECT_EQ(OutBar().GetFavorites()[1].m_dwGraphicId, market);
    // Filling the favourites folder does not turn the bar to it.
    EXPECT_EQ(OutBar().GetCurrentFolder(), 0);

    // One added through the search form, one removed through the bar's delete.
    SelectTable(kBanksRow);
    SelectResult(ResultRow("O'Brien"));
    FormCommand(ID_ADD_FAVORITES);
    // The delete command works on the item of the last right click. The new favourite stands
    // first, so the list is O'Brien, ACB, long name, and index 1 takes out ACB.
    OutBar().SetLastRightClick(OBHT_ITEM, 1);
    OutBar().SendMessage(WM_COMMAND, ID_OUTBAR_DELETE, 0);
    // For the added place the form stores the district text "(unknown)", which is written to the
    // file like any other district.
    EXPECT_EQ(Favorites(), (Texts{"O'Brien [(unknown)]", longName + " [Q5]"}));

    Close();
    const std::string written = U32(2) + Favourite(0, obrien, "O'Brien", "(unknown)") + U32(1) + U32(market) +
                                "\xFF\x2C\x01" + longName + "\x02Q5";
    // Compared byte by byte: the count, the order of the records and the form of the long length
    // must all match.
    EXPECT_EQ(TempDir::Read(FavoritesPath()), written);

    // The next opening reads them back as they were.
    Open();
    EXPECT_EQ(Favorites(), (Texts{"O'Brien [(unknown)]", longName + " [Q5]"}));
}

TEST_F(SearchBarTest, SavingEmptiesTheFavouritesAlsoWhenTheFileCannotBeWritten)
{
    m_dir.Write("city.fvr", U32(1) + Favourite(0, acb, "ACB", "Q1"));
    Open();
    // Forgets the messages of the opening, so that the count below belongs to the save alone.
    ModalHook::Reset();
    // The folder in the path does not exist, which makes creating the file fail.
    OutBar().SaveFavorites(m_dir.File("no such folder/city.fvr").c_str());
    // The records are gone even though nothing was written, so a caller cannot save twice and
    // expect the same list both times.
    EXPECT_EQ(OutBar().GetFavorites().GetSize(), 0);
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("no such folder")));
    ASSERT_EQ(ModalHook::Shown().size(), 1u) << "the failure is told";
    EXPECT_NE(ModalHook::Shown()[0].text.find(m_dir.File("no such folder/city.fvr")), std::string::npos);
    ModalHook::Reset();
    OutBar().SaveConfiguration(m_dir.File("no such folder/city.cfg").c_str());
    // Several keys are written and each would fail alike; the user gets one message for the whole
    // file.
    ASSERT_EQ(ModalHook::Shown().size(), 1u) << "once, for all its keys";
    EXPECT_NE(ModalHook::Shown()[0].text.find(m_dir.File("no such folder/city.cfg")), std::string::npos);

    // A file of no favourites empties the folder.
    m_dir.Write("none.fvr", U32(0));
    OutBar().LoadFavorites(m_dir.File("none.fvr").c_str());
    EXPECT_EQ(Favorites(), Texts{});
}

// Reading a favourites file over a "Favorites" folder that holds items
// takes them all out at once, as removing them one by one would: the folder
// then holds the file's items alone, and the marks of selection stay.
TEST_F(SearchBarTest, ReadingFavouritesReplacesTheFolderItemsAndKeepsTheMarks)
{
    // Enough items to make emptying the folder a bulk removal, and more than a single byte can
    // count.
    std::string many = U32(300);
    for (int i = 0; i < 300; ++i)
        many += Favourite(0, acb, "ACB " + std::to_string(i), "Q1");
    m_dir.Write("city.fvr", many);
    Open();
    ASSERT_EQ(Favorites().size(), 300u);
    OutBar().SelectFolder(1);
    // Two different numbers, so that one mark cannot pass for the other in the checks below.
    OutBar().SetSelectedItem(7);
    OutBar().SetFramedItem(5);

    m_dir.Write("none.fvr", U32(0));
    OutBar().LoadFavorites(m_dir.File("none.fvr").c_str());
    EXPECT_EQ(Favorites(), Texts{});
    // The folder's items and the records behind them are two lists, matched by position; emptying
    // one without the other would make the commands act on a wrong record.
    EXPECT_EQ(OutBar().GetFavorites().GetSize(), 0);
    // The marks are not pulled back into range: 7 and 5 stay although the folder has no items now.
    // Code that uses them has to check them against the item count.
    EXPECT_EQ(OutBar().GetSelectedItem(), 7);
    EXPECT_EQ(OutBar().GetFramedItem(), 5);
    EXPECT_EQ(OutBar().GetFolderSelectedItem(1), 7);

    m_dir.Write("two.fvr", U32(2) + Favourite(0, obrien, "O'Brien", "") + Favourite(2, leloi, "Le Loi", "Q1"));
    OutBar().LoadFavorites(m_dir.File("two.fvr").c_str());
    // An empty district from the file is shown as "[]"; "(unknown)" is put in when a favourite is
    // added, not when one is read.
    EXPECT_EQ(Favorites(), (Texts{"O'Brien []", "Le Loi [Q1]"}));
    ASSERT_EQ(OutBar().GetFavorites().GetSize(), 2);
    EXPECT_EQ(OutBar().GetFavorites()[1].m_dwGraphicId, leloi);
    // The arguments are item and folder. Items read from a file all get image 0 and data 0.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(OutBar().GetItemImage(i, 1), 0);
        EXPECT_EQ(OutBar().GetItemData(i, 1), 0u);
    }
}

TEST_F(SearchBarTest, ADamagedFavouritesFileIsRefusedWholeAndSaysSo)
{
    // One good favourite is loaded first; it must outlive each damaged file below.
    m_dir.Write("city.fvr", U32(1) + Favourite(0, acb, "ACB", "Q1"));
    Open();
    const struct {
        const char* what;
        // The record of "A" and "B" takes 12 bytes, so a count of 3 cannot be true. The one of
        // "Second" and "Dist" has 20 bytes and is cut to 16, just behind the district's length.
        // The byte FF followed by FF FF announces a 32-bit length, here 0x7FFFFFF0, and FF 00 10
        // means 4096, both with three characters left.
        std::string bytes;
    } cases[] = {
        {"shorter than its count", std::string("\x01\x00", 2)},
        {"more records than bytes", U32(3) + Favourite(0, 1, "A", "B")},
        {"a count near 2^32", U32(0xFFFFFFFF) + Favourite(0, 1, "A", "B")},
        {"a record cut in its district", U32(2) + Favourite(0, 1, "A", "B") + Favourite(0, 2, "Second", "Dist").substr(0, 16)},
        {"a length past the end", U32(1) + U32(0) + U32(1) + std::string("\xFF\xFF\xFF\xF0\xFF\xFF\x7F", 7) + "abc"},
        {"a 16-bit length past the end", U32(1) + U32(0) + U32(1) + std::string("\xFF\x00\x10", 3) + "abc"},
    };
    for (const auto& c : cases) {
        // Without this the message of the case before would satisfy the check.
        ModalHook::Reset();
        m_dir.Write("bad.fvr", c.bytes);
        OutBar().LoadFavorites(m_dir.File("bad.fvr").c_str());
        // Nothing is taken over in part, not even in the case where the first record is sound and
        // only the second is cut.
        EXPECT_EQ(Favorites(), Texts{"ACB [Q1]"}) << c.what;
        EXPECT_EQ(OutBar().GetFavorites().GetSize(), 1) << c.what;
        EXPECT_NE(LastMessage().find("cannot be read"), std::string::npos) << c.what;
    }
    // A missing file changes nothing and says nothing.
    ModalHook::Reset();
    OutBar().LoadFavorites(m_dir.File("missing.fvr").c_str());
    EXPECT_EQ(Favorites(), Texts{"ACB [Q1]"});
    EXPECT_EQ(LastMessage(), "");
}

TEST_F(SearchBarTest, ADamagedFavouritesFileIsNotOverwrittenByAnEmptyList)
{
    const std::string damaged = U32(3) + Favourite(0, 1, "A", "B");
    m_dir.Write("city.fvr", damaged);
    Open();
    // Makes the list empty for certain before saving; an empty list after a failed reading is the
    // state in which the file has to be left alone.
    OutBar().GetFavorites().RemoveAll();
    OutBar().SaveFavorites(m_dir.File("city.fvr").c_str());
    EXPECT_EQ(TempDir::Read(m_dir.File("city.fvr")), damaged) << "kept for its owner to mend";

    // A favourite added since is saved over it.
    m_dir.Write("city.fvr", damaged);
    // Reading the damaged file again brings back the state of a failed reading, so this half does
    // not lean on what the save before left behind.
    OutBar().LoadFavorites(m_dir.File("city.fvr").c_str());
    CFavoriteRecord record;
    record.m_strName = "ACB";
    OutBar().GetFavorites().Add(record);
    OutBar().SaveFavorites(m_dir.File("city.fvr").c_str());
    // Only the fact of the overwriting is checked; the record has no more than a name set.
    EXPECT_NE(TempDir::Read(m_dir.File("city.fvr")), damaged);
}

TEST_F(SearchBarTest, TheFavouriteCommandsLocateAndInformThroughTheForm)
{
    m_dir.Write("city.fvr", U32(2) + Favourite(0, obrien, "O'Brien", "") + Favourite(2, leloi, "Le Loi", "Q1"));
    Open();
    SearchMapView& view = View();
    OutBar().SelectFolder(1);

    // View: the favourite of the last right click.
    OutBar().SetSelectedItem(0);
    // The command takes its favourite from here and not from the selection.
    OutBar().SetLastRightClick(OBHT_ITEM, 0);
    OutBar().SendMessage(WM_COMMAND, ID_FAVORITE_VIEW, 0);
    ASSERT_EQ(view.m_centred.size(), 1u);
    EXPECT_EQ(view.m_centred[0], (std::array<double, 4>{50, 60, 50, 60}));

    // A double click views the selected favourite.
    OutBar().SetSelectedItem(1);
    OutBar().SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 40));
    // The double click also stores its item as the last right click, which is why the Information
    // command further down needs no right click of its own.
    EXPECT_EQ(OutBar().GetLastRightClickIndex(), 1);
    CEditLayerDoc* streets = m_doc->GetVectorLayer(2);
    // For a street the place is shown by selecting its graphic in the street layer, so the
    // selection is checked.
    ASSERT_EQ(streets->m_selectedIds.GetSize(), 1);
    EXPECT_EQ(streets->m_selectedIds[0], leloi);

    // Information on the street favourite opens the street dialog.
    OutBar().SendMessage(WM_COMMAND, ID_FAVORITE_INFORMATION, 0);
    ASSERT_NE(ModalHook::LastShown(), nullptr);
    EXPECT_EQ(ModalHook::LastShown()->dialogId, IDD_STREET_INFO);

    // In folder 0 a double click views nothing.
    OutBar().SelectFolder(0);
    OutBar().SetSelectedItem(0);
    OutBar().SetLastRightClick(OBHT_ITEM, 0);
    OutBar().SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 40));
    // Still the one entry of O'Brien: the street was selected without adding one, and the double
    // click in the layer list adds none.
    EXPECT_EQ(view.m_centred.size(), 1u);
}

TEST_F(SearchBarTest, TheBarHoldsItsPartsSwitchesIconSizesAndAnswersItsOutlookBar)
{
    Open();
    CSearchBar& bar = m_frame->m_wndSearchBar;
    // Row 1, column 0 is the second pane of the splitter.
    EXPECT_EQ(bar.GetSplitter().GetPane(1, 0), &Form());
    EXPECT_EQ(Form().m_pOutBar, &OutBar());
    ASSERT_EQ(OutBar().GetFolderCount(), 2);
    EXPECT_EQ(OutBar().GetFolderText(0), "Layer list");
    EXPECT_EQ(OutBar().GetFolderText(1), "Favorites");
    EXPECT_EQ(OutBar().GetFolderData(1), 1u);
    EXPECT_EQ(OutBar().GetFolderChildWnd(0), &LayerList());
    EXPECT_EQ(OutBar().GetFlags(), CSearchBar::kOutBarFlags);

    // Each question gets a fresh state, so an answer cannot be left over from the command before.
    // DoUpdate sends the update to the bar's own handlers.
    auto checkOf = [&](UINT id) {
        CheckState state;
        state.m_nID = id;
        state.DoUpdate(&bar, FALSE);
        return state.checked;
    };
    EXPECT_EQ(checkOf(ID_OUTBAR_SMALLICON), 1);
    EXPECT_EQ(checkOf(ID_OUTBAR_LARGEICON), 0);
    bar.SendMessage(WM_COMMAND, ID_OUTBAR_LARGEICON, 0);
    EXPECT_FALSE(OutBar().IsSmallIconView());
    EXPECT_EQ(checkOf(ID_OUTBAR_LARGEICON), 1);
    bar.SendMessage(WM_COMMAND, ID_OUTBAR_SMALLICON, 0);
    EXPECT_TRUE(OutBar().IsSmallIconView());

    // The last parameter is the clicked item, which the bar makes the selected one of its outlook
    // bar.
    EXPECT_EQ(bar.SendMessage(WM_OUTBAR_NOTIFY, OBN_ITEMCLICKED, 3), 0);
    EXPECT_EQ(OutBar().GetSelectedItem(), 3);
    // These reports ask whether a change may stand and are answered with 1; the others, and codes
    // the bar does not know, get 0.
    for (WPARAM code : {OBN_LABELEDITED, OBN_CAPTIONEDITED, OBN_ITEMDRAGGED})
        EXPECT_EQ(bar.SendMessage(WM_OUTBAR_NOTIFY, code, 0), 1) << code;
    EXPECT_EQ(bar.SendMessage(WM_OUTBAR_NOTIFY, OBN_FOLDERSELECTED, 0), 0);
    EXPECT_EQ(bar.SendMessage(WM_OUTBAR_NOTIFY, 99, 0), 0);
}

// Closing the window while the keyword has the keyboard: the edit's widget
// loses the focus while the window goes and is deleted later, and neither
// may reach the controls already gone.
TEST_F(SearchBarTest, ClosingTheWindowWithTheKeywordFocusedTouchesNoControlThatWent)
{
    Open();
    Form().m_edtKeyword.SetFocus();
    ASSERT_EQ(::GetFocus(), Form().m_edtKeyword.m_hWnd);
    Close();
    // Deferred deletions wait for an event loop that takes them up, and the test runs none, so
    // they are carried out here by name. Without this line the late part of the closing would go
    // untested.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    // The focus must not go on naming the window that was destroyed.
    EXPECT_EQ(::GetFocus(), nullptr);
}

} // namespace
