/*
 * Checks how a command, an update request or a notification passed to OnCmdMsg is matched against
 * message maps chained from the most derived class to its base. A chain of three target classes
 * puts competing entries under shared ids, so a return value, a stored result or the call log
 * shows which entry won. Update requests go in through DoUpdate on a recording command UI, which
 * keeps what the handlers set. The fixture empties the log before each test because the log is
 * global.
 */
#include "platform/ui/framework/CCmdTarget.h"

#include "platform/ui/framework/CCmdUI.h"
#include "platform/ui/winapi/uitypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Handlers append here in the order they run, so one comparison proves both which handlers ran and
// that no other did.
std::vector<std::string> g_calls;

class CBaseTarget : public CCmdTarget {
public:
    void OnOpen() { g_calls.push_back("base open"); }
    void OnSave() { g_calls.push_back("base save"); }
    void OnUpdateSave(CCmdUI* ui) { ui->Enable(FALSE); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseTarget, CCmdTarget)
    ON_COMMAND(100, OnOpen)
    ON_COMMAND(101, OnSave)
    ON_UPDATE_COMMAND_UI(101, OnUpdateSave)
END_MESSAGE_MAP()

class CDerivedTarget : public CBaseTarget {
public:
    void OnSave() { g_calls.push_back("derived save"); }
    void OnMethod(UINT id) { g_calls.push_back("method " + std::to_string(id)); }
    // It sets the check mark and never calls Enable, so an item that comes out enabled was enabled
    // by DoUpdate and not by this handler.
    void OnUpdateMethod(CCmdUI* ui) { ui->SetCheck(ui->m_nID == 32892); }
    void OnUpdatePassOn(CCmdUI* ui) { ui->ContinueRouting(); }
    void OnItemChanged(NMHDR* hdr, LRESULT* result)
    {
        g_calls.push_back("notify " + std::to_string(hdr->idFrom));
        *result = 7;
    }
    DECLARE_MESSAGE_MAP()
};

// Id 101 also stands in the base map and must win here; 100 is left to the base map; 103 names a
// base-class method from the derived map. The range takes in both its ends, 32891 and 32895.
BEGIN_MESSAGE_MAP(CDerivedTarget, CBaseTarget)
    ON_COMMAND(101, OnSave)
    ON_COMMAND_RANGE(32891, 32895, OnMethod)
    ON_UPDATE_COMMAND_UI_RANGE(32891, 32895, OnUpdateMethod)
    ON_UPDATE_COMMAND_UI(102, OnUpdatePassOn)
    ON_COMMAND(103, CBaseTarget::OnOpen)
    ON_NOTIFY(-101, 1200, OnItemChanged)
END_MESSAGE_MAP()

// A notification entry holding the code as its 16-bit word, in a class
// whose base holds it as written.
class CWordCodeTarget : public CDerivedTarget {
public:
    void OnItemChangedWord(NMHDR*, LRESULT* result) { *result = 8; }
    void OnOtherWord(NMHDR*, LRESULT* result) { *result = 9; }
    DECLARE_MESSAGE_MAP()
};

// -101 as a 16-bit word is 65536 - 101 = 65435 = 0xFF9B, so the first entry competes with the
// inherited entry for -101. 0xFF9C is the word of -100, which no other entry covers.
BEGIN_MESSAGE_MAP(CWordCodeTarget, CDerivedTarget)
    ON_NOTIFY(0xFF9B, 1200, OnItemChangedWord)
    ON_NOTIFY(0xFF9C, 1200, OnOtherWord)
END_MESSAGE_MAP()

// Remembers what the update handlers set.
class RecordingCmdUI : public CCmdUI {
public:
    void Enable(BOOL on) override
    {
        CCmdUI::Enable(on);
        m_enabled = on;
    }
    void SetCheck(int check) override { m_check = check; }
    BOOL m_enabled = TRUE;
    int m_check = -1;
};

class CmdTargetTest : public testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
};

TEST_F(CmdTargetTest, CommandsGoToTheMostDerivedHandlerAndFallBackAlongTheClasses)
{
    CDerivedTarget target;
    EXPECT_TRUE(target.OnCmdMsg(101, CN_COMMAND, nullptr, nullptr));
    EXPECT_TRUE(target.OnCmdMsg(100, CN_COMMAND, nullptr, nullptr));
    EXPECT_TRUE(target.OnCmdMsg(103, CN_COMMAND, nullptr, nullptr));
    EXPECT_TRUE(target.OnCmdMsg(32891, CN_COMMAND, nullptr, nullptr));
    EXPECT_TRUE(target.OnCmdMsg(32895, CN_COMMAND, nullptr, nullptr));
    EXPECT_FALSE(target.OnCmdMsg(32896, CN_COMMAND, nullptr, nullptr));
    EXPECT_FALSE(target.OnCmdMsg(99, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"derived save", "base open", "base open", "method 32891",
                                                  "method 32895"}));
}

TEST_F(CmdTargetTest, ACommandAskedAgainFindsTheHandlerOfEachObjectsOwnClass)
{
    CBaseTarget base;
    CDerivedTarget derived;
    // Both targets answer the same ids in turn, twice over, so a lookup result remembered for one
    // class would show up as a wrong handler for the other.
    for (int round = 0; round < 2; ++round)
        for (CCmdTarget* target : {static_cast<CCmdTarget*>(&base), static_cast<CCmdTarget*>(&derived)}) {
            EXPECT_TRUE(target->OnCmdMsg(101, CN_COMMAND, nullptr, nullptr));
            EXPECT_EQ(target->OnCmdMsg(32891, CN_COMMAND, nullptr, nullptr), target == &derived);
        }
    EXPECT_EQ(g_calls, (std::vector<std::string>{"base save", "derived save", "method 32891", "base save",
                                                  "derived save", "method 32891"}));
}

TEST_F(CmdTargetTest, AHandlerQueryFindsTheHandlerWithoutCallingIt)
{
    CDerivedTarget target;
    AFX_CMDHANDLERINFO info{nullptr, nullptr};
    EXPECT_TRUE(target.OnCmdMsg(100, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(info.pTarget, &target);
    EXPECT_NE(info.pfn, nullptr);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(CmdTargetTest, UpdateHandlersSetTheItemAndCanPassTheUpdateOn)
{
    CDerivedTarget target;
    RecordingCmdUI save;
    save.m_nID = 101;
    // The TRUE asks for an item with no command handler to be disabled; the orphan and kept cases
    // below show the two settings on the same id 4000.
    EXPECT_TRUE(save.DoUpdate(&target, TRUE));
    EXPECT_FALSE(save.m_enabled) << "the base class's update handler disables it";

    // Items greyed at an earlier update, while nothing handled them, come
    // back once their commands have handlers: with an update handler that
    // only checks them, or with none.
    RecordingCmdUI method;
    method.m_nID = 32892;
    method.m_enabled = FALSE;
    EXPECT_TRUE(method.DoUpdate(&target, TRUE));
    EXPECT_EQ(method.m_check, 1);
    EXPECT_TRUE(method.m_enabled) << "a command with a handler is enabled";
    RecordingCmdUI open;
    open.m_nID = 100;
    open.m_enabled = FALSE;
    EXPECT_FALSE(open.DoUpdate(&target, TRUE)) << "no update handler ran";
    EXPECT_TRUE(open.m_enabled);

    RecordingCmdUI passOn;
    passOn.m_nID = 102;
    EXPECT_FALSE(passOn.DoUpdate(&target, FALSE)) << "ContinueRouting: not handled here";

    RecordingCmdUI orphan;
    orphan.m_nID = 4000;
    orphan.DoUpdate(&target, TRUE);
    EXPECT_FALSE(orphan.m_enabled) << "no handler anywhere: disabled";
    RecordingCmdUI kept;
    kept.m_nID = 4000;
    kept.DoUpdate(&target, FALSE);
    EXPECT_TRUE(kept.m_enabled);
    EXPECT_TRUE(g_calls.empty()) << "updates never run commands";
}

TEST_F(CmdTargetTest, NotificationsCarryTheHeaderAndTheResult)
{
    CDerivedTarget target;
    NMHDR hdr{nullptr, 1200, static_cast<UINT>(-101)};
    LRESULT result = 0;
    AFX_NOTIFY notify{&result, &hdr};
    // OnCmdMsg takes the notification code in the low word and WM_NOTIFY in the high word, so only
    // 16 bits of -101 arrive here; the full code is still in the header.
    int code = static_cast<int>(MAKELONG(static_cast<WORD>(hdr.code), WM_NOTIFY));
    EXPECT_TRUE(target.OnCmdMsg(1200, code, &notify, nullptr));
    EXPECT_EQ(result, 7);
    EXPECT_FALSE(target.OnCmdMsg(1201, code, &notify, nullptr));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"notify 1200"}));
}

TEST_F(CmdTargetTest, ANotificationsCodeAsWrittenIsFoundBeforeItsWordAnywhereAlongTheClasses)
{
    CWordCodeTarget target;
    // -101 gives 7 from the base entry although the nearer class's word entry would give 8; -100
    // gives 9 through its word; -99 has the word 0xFF9D, matches nothing and leaves 0.
    struct Case {
        int code;
        LRESULT result;
    } cases[] = {{-101, 7}, {-100, 9}, {-99, 0}};
    for (const Case& c : cases) {
        NMHDR hdr{nullptr, 1200, static_cast<UINT>(c.code)};
        LRESULT result = 0;
        AFX_NOTIFY notify{&result, &hdr};
        int code = static_cast<int>(MAKELONG(static_cast<WORD>(hdr.code), WM_NOTIFY));
        EXPECT_EQ(target.OnCmdMsg(1200, code, &notify, nullptr), c.result != 0) << c.code;
        EXPECT_EQ(result, c.result) << c.code;
    }
}

} // namespace
