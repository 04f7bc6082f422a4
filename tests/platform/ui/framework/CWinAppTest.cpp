/*
 * Covers an application's life from its command line to its exit code. Parse turns argument lists
 * into a CCommandLineInfo, and the shell command tests show what is then opened. The profile test
 * writes settings and reads them back, and also follows an opened document into the recent file
 * list. The last test runs the whole start, message loop and exit through AfxWinMain with an
 * application that closes itself.
 */
#include "platform/ui/framework/CWinApp.h"

#include "platform/base/CRecentFileList.h"
#include "platform/ui/framework/CCommandLineInfo.h"
#include "platform/ui/framework/CFrameWnd.h"
#include "platform/ui/winapi/windowapi.h"
#include "tests/platform/ui/MdiTestApp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Takes args by value to get writable strings. The argv pointers refer into them and die with this
// call, so parsing is finished before it returns.
CCommandLineInfo Parse(CWinApp& app, std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    app.SetCommandLine(static_cast<int>(argv.size()), argv.data());
    CCommandLineInfo info;
    app.ParseCommandLine(info);
    return info;
}

TEST(CommandLineTest, AFileNameOpensItAndTheStandardFlagsAreRead)
{
    CWinApp app("Tovrin");
    // The program's own name is not taken for a file, so the command stays FileNew.
    CCommandLineInfo plain = Parse(app, {"tovrin"});
    EXPECT_EQ(plain.m_nShellCommand, CCommandLineInfo::FileNew);
    EXPECT_TRUE(plain.m_bShowSplash);

    CCommandLineInfo open = Parse(app, {"tovrin", "-nologo", "/maps/Hue/Hue.QLM"});
    EXPECT_EQ(open.m_nShellCommand, CCommandLineInfo::FileOpen);
    EXPECT_STREQ(open.m_strFileName, "/maps/Hue/Hue.QLM") << "a rooted path is a file, not a flag";
    EXPECT_FALSE(open.m_bShowSplash);

    // Like the rooted path above this argument starts with a slash, yet it is read as the print
    // flag and the next argument as its file.
    CCommandLineInfo print = Parse(app, {"tovrin", "/p", "Hue.QLM"});
    EXPECT_EQ(print.m_nShellCommand, CCommandLineInfo::FilePrint);
    EXPECT_STREQ(print.m_strFileName, "Hue.QLM");
}

TEST_F(MdiAppTest, TheShellCommandOpensTheNamedMapOrNothingAndAFailingOpenFailsTheStart)
{
    // Makes the document refuse to be created as new; the default command must still succeed, with
    // no document open.
    MdiTestDoc::s_refuseNew = true;
    CCommandLineInfo none;
    EXPECT_TRUE(m_app.ProcessShellCommand(none)) << "a start without a file opens no map and goes on";
    EXPECT_EQ(m_app.GetOpenDocumentCount(), 0);

    CCommandLineInfo open;
    open.m_nShellCommand = CCommandLineInfo::FileOpen;
    open.m_strFileName = m_dir.Write("Hue.QLM", "map").c_str();
    EXPECT_TRUE(m_app.ProcessShellCommand(open));
    EXPECT_EQ(m_app.GetOpenDocumentCount(), 1);

    // File only builds the path without writing anything, so this open fails and
    // ProcessShellCommand reports it.
    open.m_strFileName = m_dir.File("missing.QLM").c_str();
    EXPECT_FALSE(m_app.ProcessShellCommand(open));
}

TEST_F(MdiAppTest, TheProfileKeepsValuesUnderTheRegistryKeyAndOpenedMapsAreRecent)
{
    // Set before the first write, so that all values below are written and read under the same
    // key.
    m_app.SetRegistryKey("Local AppWizard-Generated Applications");
    EXPECT_TRUE(m_app.WriteProfileInt("Settings", "Count", 42));
    EXPECT_TRUE(m_app.WriteProfileString("Settings", "Name", "Hue"));
    // The 0 and the 255 check that the data passes through as bytes and is not cut off at a zero
    // as text would be.
    BYTE bytes[] = {1, 2, 0, 255};
    EXPECT_TRUE(m_app.WriteProfileBinary("Settings", "State", bytes, sizeof bytes));
    EXPECT_EQ(m_app.GetProfileInt("Settings", "Count", 7), 42u);
    EXPECT_EQ(m_app.GetProfileInt("Settings", "Missing", 7), 7u);
    EXPECT_STREQ(m_app.GetProfileString("Settings", "Name"), "Hue");
    BYTE* data = nullptr;
    UINT size = 0;
    ASSERT_TRUE(m_app.GetProfileBinary("Settings", "State", &data, &size));
    // Asserted before memcmp, which would otherwise read past the shorter buffer.
    ASSERT_EQ(size, sizeof bytes);
    EXPECT_EQ(std::memcmp(data, bytes, size), 0);
    // The buffer was allocated by GetProfileBinary and belongs to the caller, who frees it with
    // delete[].
    delete[] data;

    // Creates the recent file list, so it has to come before the document is opened; the newest
    // entry is then at index 0.
    m_app.LoadStdProfileSettings(4);
    ASSERT_NE(m_app.m_pRecentFileList, nullptr);
    MdiTestDoc* doc = Open("Hue.QLM");
    ASSERT_NE(doc, nullptr);
    EXPECT_STREQ((*m_app.m_pRecentFileList)[0], doc->GetPathName());
}

// A program that closes its main window as soon as its loop runs.
class ShortLivedApp : public CWinApp {
public:
    BOOL InitInstance() override
    {
        if (m_fail)
            return FALSE;
        // Allocated with new because a frame window deletes itself once its window is destroyed.
        auto* frame = new CFrameWnd;
        if (!frame->Create(nullptr, "short"))
            return FALSE;
        // The loop ends when this window is gone, so it must be set before InitInstance returns.
        m_pMainWnd = frame;
        frame->ShowWindow(SW_SHOW);
        // Posted, not sent: the close waits in the queue until the message loop runs.
        frame->PostMessage(WM_CLOSE);
        return TRUE;
    }
    // Different codes for the two paths, 3 after a failed start and 5 after a normal run, show
    // which one AfxWinMain returned from.
    int ExitInstance() override
    {
        m_exited = true;
        return m_fail ? 3 : 5;
    }
    bool m_fail = false;
    bool m_exited = false;
};

TEST(ApplicationTest, TheMessageLoopEndsWithTheMainWindowAndAFailedStartOnlyExits)
{
    // A writable array, since argv holds char pointers and a string literal cannot be used for
    // them.
    char name[] = "tovrin";
    char* argv[] = {name};
    {
        // The object registers itself as the current application when constructed, which is how
        // AfxWinMain finds it. The scopes keep the two applications from existing together.
        ShortLivedApp app;
        EXPECT_EQ(AfxWinMain(1, argv), 5);
        EXPECT_TRUE(app.m_exited);
        EXPECT_EQ(app.m_pMainWnd, nullptr);
    }
    {
        ShortLivedApp app;
        app.m_fail = true;
        EXPECT_EQ(AfxWinMain(1, argv), 3);
        EXPECT_TRUE(app.m_exited);
    }
    // Both objects have been destroyed, so no application is registered any longer.
    EXPECT_EQ(AfxGetApp(), nullptr);
}

} // namespace
