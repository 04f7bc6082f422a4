// A map opened read-only, in its window as the user has it: it says so in
// its title, every command that would change it is off with the reason in
// its prompt, closing it and ending the program ask nothing, and nothing in
// its folder is written.
#include "MapWindowFixture.h"

#include "app/shell/CChildFrame.h"
#include "app/map/CTovrinDoc.h"
#include "app/mapfiles/MapLockFile.h"
#include "app/shell/resource.h"

#include "engine/views/CEditLayerView.h"

#include "routing/CTopoLayerProcessView.h"

#include "platform/base/ModalHook.h"
#include "platform/base/fileapi.h"
#include "platform/ui/winapi/windowapi.h"

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>

namespace {

class ReadOnlyMapTest : public MapWindowTest {
protected:
    void TearDown() override
    {
        MapWindowTest::TearDown();
        SimulateUnwritableFolder("");
    }

    // Another program, on another machine, holds the map.
    void HoldElsewhere()
    {
        m_dir.Write("maps/city/city.QLM-lock", "TOVRIN-LOCK\n" + MapLockFile::Self().host + "-elsewhere\n4242\nsomeone\n");
    }
    // The map held elsewhere, opened with the answer "open it read-only".
    void OpenHeldElsewhere()
    {
        m_path = WriteCityMap();
        HoldElsewhere();
        ASSERT_TRUE(Start());
        ModalHook::QueueMessageBoxAnswer(IDYES);
        Reopen();
        ASSERT_TRUE(m_doc->IsReadOnly());
        ModalHook::Reset();
    }

    // The text the map window's status bar shows while the pointer rests on
    // the command's toolbar button.
    std::string Prompt(UINT id)
    {
        for (CBCGToolBar* bar : {&Frame()->m_wndToolBar, &Frame()->m_wndEditPointBar}) {
            const int index = bar->CommandToIndex(id);
            if (index < 0)
                continue;
            CRect button;
            bar->GetItemRect(index, &button);
            bar->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(button.CenterPoint().x, button.CenterPoint().y));
            const std::string shown = Window()->GetStatusBar().GetPaneText(0).GetString();
            bar->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(-10, -10));
            return shown;
        }
        return "no button";
    }
};

const UINT kEditCommands[] = {ID_FILE_SAVE,   ID_ADD_POINT,            ID_ADD_TEXT,        ID_MOVE_POINT_OR_TEXT,
                              ID_ROTATE_TEXT, ID_DELETE_POINT_OR_TEXT, ID_CHANGE_DIRECTION};

TEST_F(ReadOnlyMapTest, TheWindowSaysReadOnlyAndEveryEditingCommandIsOffWithTheReason)
{
    OpenHeldElsewhere();
    char caption[256] = {};
    ::GetWindowText(Window()->m_hWnd, caption, sizeof caption);
    EXPECT_STREQ(caption, "city.QLM (read-only)");

    // With the road graph current, Change Direction is on for a map that
    // can be written.
    m_doc->SetCurrentLayer(GRAPH_LAYER);
    const std::string reason = " is off. This map was opened read-only, because another program has it open.";
    for (UINT id : kEditCommands) {
        EXPECT_FALSE(StateOf(Frame(), id).enabled) << id;
        EXPECT_NE(Prompt(id).find(reason), std::string::npos) << id << ": " << Prompt(id);
    }
    EXPECT_EQ(Prompt(ID_ADD_POINT), "Add point" + reason);
    EXPECT_EQ(Prompt(ID_CHANGE_DIRECTION), "Change Direction" + reason);
    // What only looks at the map stays as it is.
    EXPECT_TRUE(StateOf(Frame(), ID_SELECT_POINT_OR_TEXT).enabled);
    EXPECT_TRUE(StateOf(Frame(), ID_OBJECT_INFORMATION).enabled);
    EXPECT_EQ(Prompt(ID_SELECT_POINT_OR_TEXT), "Select point or text");

    // A command that is off is not carried out, from a key either.
    m_doc->SetCurrentLayer(PLACES_LAYER);
    Command(ID_ADD_POINT);
    EXPECT_EQ(MapView()->m_dwToolMode & 0x1ff00, 0u);
    Command(ID_FILE_SAVE);
    EXPECT_TRUE(ModalHook::Shown().empty());
}

// Whatever marked it modified, a read-only map is never offered for saving:
// not by closing its window nor by ending the program.
TEST_F(ReadOnlyMapTest, ClosingAndExitingNeverOfferToSaveIt)
{
    OpenHeldElsewhere();
    m_doc->SetModifiedFlag(TRUE);
    Window()->SendMessage(WM_CLOSE);
    EXPECT_EQ(OpenDocumentCount(), 0);
    EXPECT_TRUE(ModalHook::Shown().empty());

    ModalHook::QueueMessageBoxAnswer(IDYES);
    Reopen();
    m_doc->SetModifiedFlag(TRUE);
    ModalHook::Reset();
    Stop();
    EXPECT_TRUE(ModalHook::Shown().empty());
}

// What the folder holds: every file's bytes and its modification and change
// times.
struct FileState {
    std::string bytes;
    long long modified, changed;
    bool operator==(const FileState&) const = default;
};

std::map<std::string, FileState> FolderState(const std::string& folder)
{
    std::map<std::string, FileState> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        struct stat st {};
        ::stat(entry.path().c_str(), &st);
        files[entry.path().filename().string()] = {
            TempDir::Read(entry.path().string()), st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec,
            st.st_ctim.tv_sec * 1000000000LL + st.st_ctim.tv_nsec};
    }
    return files;
}

// The program that has the map saved its favourites and configuration; a
// window that only reads the map writes nothing over them, nor anything else.
TEST_F(ReadOnlyMapTest, AReadOnlyOpenAndCloseLeaveEveryFileOfTheFolderAsItWas)
{
    m_path = WriteCityMap();
    ASSERT_TRUE(Start());
    Reopen();
    Command(ID_FILE_CLOSE); // the map's own ".cfg" and ".fvr" are written
    Stop();
    HoldElsewhere();
    const auto before = FolderState(m_dir.File("maps/city"));
    ASSERT_TRUE(before.count("city.cfg") && before.count("city.fvr"));

    ASSERT_TRUE(Start());
    ModalHook::QueueMessageBoxAnswer(IDYES);
    Reopen();
    ASSERT_TRUE(m_doc->IsReadOnly());
    Command(ID_FILE_CLOSE);
    ModalHook::QueueMessageBoxAnswer(IDYES);
    Reopen();
    Stop();
    EXPECT_TRUE(FolderState(m_dir.File("maps/city")) == before);
}

// A folder this user cannot write (root writes every folder here, so the
// test takes the platform's seam for the folder's access check): the map
// says so when it opens and is read-only from then on; nothing is written
// and nothing more is said when the program ends.
TEST_F(ReadOnlyMapTest, AMapInAFolderThatCannotBeWrittenSaysSoAndOpensReadOnly)
{
    m_path = WriteCityMap();
    ASSERT_TRUE(Start());
    Reopen();
    Command(ID_FILE_CLOSE); // the map's own ".cfg" and ".fvr" are written
    const std::string folder = m_dir.File("maps/city");
    const auto before = FolderState(folder);
    SimulateUnwritableFolder(folder);

    ModalHook::Reset();
    Reopen();
    ASSERT_EQ(ModalHook::Shown().size(), 1u);
    EXPECT_EQ(ModalHook::Shown()[0].text, folder + "\nThis folder cannot be written, so the map opens read-only: it "
                                                   "can be looked at and searched, but not changed or saved.");
    EXPECT_TRUE(m_doc->IsReadOnly());
    EXPECT_EQ(m_doc->GetTitle(), "city.QLM (read-only)");
    m_doc->SetCurrentLayer(PLACES_LAYER);
    EXPECT_FALSE(StateOf(Frame(), ID_ADD_POINT).enabled);
    EXPECT_EQ(Prompt(ID_ADD_POINT), "Add point is off. This map was opened read-only, because its folder cannot be "
                                    "written.");
    EXPECT_FALSE(StateOf(Frame(), ID_FILE_SAVE).enabled);

    m_doc->SetModifiedFlag(TRUE); // as after a change of the map
    Stop();
    EXPECT_EQ(ModalHook::Shown().size(), 1u) << ModalHook::Shown().back().text;
    EXPECT_TRUE(FolderState(folder) == before);
}

} // namespace
