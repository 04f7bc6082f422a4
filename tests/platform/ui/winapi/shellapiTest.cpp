/*
 * Tests opening documents and choosing folders without a desktop. ShellExecute resolves the
 * document's path, logs the call and hands the file to the configured opener, whose exit status
 * decides the result. The folder browser is answered by a callback queued in ModalHook before the
 * modal call. The log, the opener and the queue outlive a single call, so the tests reset them.
 */
#include "platform/ui/winapi/shellapi.h"

#include "platform/base/ModalHook.h"
#include "platform/base/fileapi.h"
#include "platform/base/msgbox.h"
#include "platform/ui/winapi/FolderBrowser.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

namespace {

TEST(ShellExecuteTest, OpeningADocumentIsRecordedWithItsResolvedPathAndNothingRuns)
{
    ResetShellExecuteCalls();
    TempDir dir;
    ::mkdir(dir.File("Media").c_str(), 0700);
    // The spelling on disk, which the resolved path has to match although the call uses other
    // letter case and a backslash in the folder.
    std::string picture = dir.Write("Media/Pagoda.JPG", "jpeg");
    // A stored name, in another letter case, in the media folder.
    UINT_PTR result = reinterpret_cast<UINT_PTR>(
        ::ShellExecute(nullptr, "open", "pagoda.jpg", nullptr, (dir.Path() + "\\MEDIA").c_str(), SW_SHOWNORMAL));
    // By the Win32 convention, a result above 32 means success and smaller values are error codes.
    EXPECT_GT(result, 32u);
    ASSERT_EQ(ShellExecuteCalls().size(), 1u);
    EXPECT_EQ(ShellExecuteCalls()[0].resolvedPath, picture);
    // The call succeeds without an opener having been run: finding the document is enough here.
    EXPECT_FALSE(ShellExecuteCalls()[0].opened);

    EXPECT_EQ(reinterpret_cast<UINT_PTR>(::ShellExecute(nullptr, "open", dir.File("Media/none.avi").c_str(), nullptr,
                                                        nullptr, SW_SHOWNORMAL)),
              SE_ERR_FNF);
    // The file exists, so it is the "print" verb that is turned down, with a different code from
    // the missing file above.
    EXPECT_EQ(reinterpret_cast<UINT_PTR>(::ShellExecute(nullptr, "print", picture.c_str(), nullptr, nullptr, 1)),
              SE_ERR_NOASSOC);
    // Failed calls are logged too: one success and two refusals.
    EXPECT_EQ(ShellExecuteCalls().size(), 3u);
}

// The opener's verdict decides: one that fails (the desktop has no program
// for the document) or cannot be started answers SE_ERR_NOASSOC.
TEST(ShellExecuteTest, AnOpenerThatFailsMeansNoProgramShowsTheDocument)
{
    TempDir dir;
    const std::string page = dir.Write("help.html", "<html></html>");
    const std::string argument = dir.File("argument");
    // Writes its first argument to a file. Using printf '%s' adds no line end, so the content can
    // be compared with the path exactly.
    const std::string shows = dir.Write("shows.sh", "#!/bin/sh\nprintf '%s' \"$1\" > '" + argument + "'\n");
    const std::string fails = dir.Write("fails.sh", "#!/bin/sh\nexit 3\n");
    // The scripts need the execute bit before they can be started.
    for (const std::string& script : {shows, fails})
        ::chmod(script.c_str(), 0700);
    // An opener that exits with 0 gives 42 and sets opened; a non-zero exit and a program that
    // cannot be started give the same error.
    const struct {
        std::string opener;
        UINT_PTR result;
        bool opened;
    } rows[] = {
        {shows, 42, true},
        {fails, SE_ERR_NOASSOC, false},
        {dir.File("missing.sh"), SE_ERR_NOASSOC, false},
    };
    for (const auto& row : rows) {
        ResetShellExecuteCalls();
        SetDocumentOpener(row.opener);
        const auto result =
            reinterpret_cast<UINT_PTR>(::ShellExecute(nullptr, "open", page.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
        // Done ahead of the checks, because a failing ASSERT leaves the test at once and would
        // keep the script installed for later tests.
        SetDocumentOpener("");
        EXPECT_EQ(result, row.result) << row.opener;
        ASSERT_EQ(ShellExecuteCalls().size(), 1u);
        EXPECT_EQ(ShellExecuteCalls()[0].opened, row.opened) << row.opener;
    }
    // Only the first script writes this file, so it can be read after all rows have run.
    EXPECT_EQ(TempDir::Read(argument), page) << "the path is the opener's one argument";
}

TEST(FolderBrowserTest, TheChosenFolderComesBackAsAnIdListWithItsPath)
{
    ModalHook::Reset();
    TempDir dir;
    std::string title;
    // Queued first, as SHBrowseForFolder does not return until its dialog is answered. The
    // callback plays the user: it reads the title and picks the folder, then the dialog ends with
    // IDOK.
    ModalHook::QueueDialogAnswer(FOLDER_BROWSER_DIALOG, IDOK, [&](CObject& browser) {
        auto& b = static_cast<FolderBrowser&>(browser);
        title = b.Title();
        b.SetSelectedPath(dir.Path());
    });
    char name[MAX_PATH] = {};
    BROWSEINFO info{};
    info.pszDisplayName = name;
    info.lpszTitle = "Select Folder";
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    LPITEMIDLIST pidl = ::SHBrowseForFolder(&info);
    ASSERT_NE(pidl, nullptr);
    EXPECT_EQ(title, "Select Folder");
    char path[MAX_PATH];
    EXPECT_TRUE(::SHGetPathFromIDList(pidl, path));
    EXPECT_EQ(std::string(path), dir.Path());
    // The display name is just the last part of the path, after the final slash.
    EXPECT_EQ(std::string(name), dir.Path().substr(dir.Path().rfind('/') + 1));
    LPMALLOC malloc = nullptr;
    ASSERT_EQ(::SHGetMalloc(&malloc), S_OK);
    // The caller owns the returned list and frees it with the shell's allocator, which is itself a
    // counted reference to release.
    malloc->Free(pidl);
    malloc->Release();

    // A path too long for the caller's buffer is refused.
    std::string longPath = "/" + std::string(300, 'x');
    ModalHook::QueueDialogAnswer(FOLDER_BROWSER_DIALOG, IDOK,
                                 [&](CObject& b) { static_cast<FolderBrowser&>(b).SetSelectedPath(longPath); });
    pidl = ::SHBrowseForFolder(&info);
    ASSERT_NE(pidl, nullptr);
    EXPECT_FALSE(::SHGetPathFromIDList(pidl, path));
    ::CoTaskMemFree(pidl);

    // No answer is queued any more, so the dialog counts as cancelled and there is no list to
    // free.
    EXPECT_EQ(::SHBrowseForFolder(&info), nullptr);
    EXPECT_EQ(ModalHook::LastShown()->result, IDCANCEL);
    ModalHook::Reset();
}

} // namespace
