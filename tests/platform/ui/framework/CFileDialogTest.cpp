/*
 * Runs file dialogs without a user: answers are queued in ModalHook beforehand, DoModal takes
 * them, and the tests then read the chosen path and the record of what was shown. With no answer
 * left a dialog cancels, which the tests also use to end one that stays open after a refusal. The
 * hook is static state, so the fixture resets it before and after each test. Files come from a
 * temporary directory that belongs to the fixture.
 */
#include "platform/ui/framework/CFileDialog.h"

#include "platform/base/ModalHook.h"
#include "platform/ui/framework/CWinApp.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

class FileDialogTest : public ::testing::Test {
protected:
    void SetUp() override { ModalHook::Reset(); }
    void TearDown() override { ModalHook::Reset(); }
    // Picks out the texts of the message boxes in the order shown, leaving out the records of the
    // file dialogs themselves.
    static std::vector<std::string> Boxes()
    {
        std::vector<std::string> out;
        for (const ModalRecord& r : ModalHook::Shown())
            if (r.kind == ModalRecord::messageBox)
                out.push_back(r.text);
        return out;
    }
    // Queues one answer to a file dialog. The path is captured by value because the callback runs
    // later, inside DoModal, when the caller's temporary string is gone. The cast relies on
    // FILEOPENORD being answered for a CFileDialog.
    static void Choose(const std::string& path, int result = IDOK)
    {
        ModalHook::QueueDialogAnswer(FILEOPENORD, result, [path](CObject& d) {
            static_cast<CFileDialog&>(d).SetChosenPath(path.c_str());
        });
    }
    TempDir m_dir;
};

TEST_F(FileDialogTest, TheFilterStringBecomesPairsOfDescriptionAndPatterns)
{
    CFileDialog dlg(TRUE, "QLM", nullptr, OFN_HIDEREADONLY, "Map List File (*.QLM)|*.QLM|All Files (*.*)|*.*||");
    const char* filter = dlg.m_ofn.lpstrFilter;
    ASSERT_NE(filter, nullptr);
    std::vector<std::string> parts;
    // The filter is a run of strings, each ended by a zero byte, with an empty one at the end.
    // Each step skips a string and its terminator, and the loop stops at the empty string.
    for (const char* p = filter; *p; p += std::strlen(p) + 1)
        parts.push_back(p);
    EXPECT_EQ(parts, (std::vector<std::string>{"Map List File (*.QLM)", "*.QLM", "All Files (*.*)", "*.*"}));
    // The filter index counts from 1, so 1 is the first pair.
    EXPECT_EQ(dlg.m_ofn.nFilterIndex, 1u);
}

TEST_F(FileDialogTest, NobodyToAnswerCancelsAtOnce)
{
    CFileDialog dlg(TRUE);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_NE(ModalHook::LastShown(), nullptr);
    EXPECT_EQ(ModalHook::LastShown()->dialogId, FILEOPENORD);
    EXPECT_EQ(ModalHook::LastShown()->caption, "Open");
}

TEST_F(FileDialogTest, AChosenNameGetsTheDefaultExtensionAndItsParts)
{
    CFileDialog dlg(FALSE, "way", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "Way Files (*.way)|*.way||");
    // The name has no extension, so the default "way" is added and the path becomes "Route.way";
    // the title is the name without it.
    Choose(m_dir.File("Route"));
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(std::string(dlg.GetPathName().GetString()), m_dir.File("Route.way"));
    EXPECT_STREQ(dlg.GetFileName().GetString(), "Route.way");
    EXPECT_STREQ(dlg.GetFileExt().GetString(), "way");
    EXPECT_STREQ(dlg.GetFileTitle().GetString(), "Route");
    EXPECT_EQ(std::string(dlg.GetFolderPath().GetString()), m_dir.Path());
    EXPECT_EQ(ModalHook::LastShown()->caption, "Save As");
}

TEST_F(FileDialogTest, ReplacingAFileIsAskedAndNoKeepsTheDialogOpen)
{
    std::string existing = m_dir.Write("city.way", "x");
    CFileDialog dlg(FALSE, "way", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "Way Files (*.way)|*.way||");
    Choose(existing);
    // Nobody answers the question: the old file is kept, the dialog cancelled.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // Exactly one question is expected, worded with the full path.
    EXPECT_EQ(Boxes(), std::vector<std::string>{existing + " already exists.\nDo you want to replace it?"});

    // The first run used up its answer, so the file has to be chosen again, this time with a Yes
    // waiting for the question.
    Choose(existing);
    ModalHook::QueueMessageBoxAnswer(IDYES);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(std::string(dlg.GetPathName().GetString()), existing);
}

TEST_F(FileDialogTest, AnOpenDialogThatWantsAnExistingFileRefusesAMissingOne)
{
    std::string there = m_dir.Write("Hanoi.QLM", "MIFLIST");
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, "Map List File (*.QLM)|*.QLM||");
    // Two answers are queued and taken in order: the missing file is refused with a message, the
    // dialog stays open, and the second answer then ends it.
    Choose(m_dir.File("Missing.QLM"));
    Choose(there);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(std::string(dlg.GetPathName().GetString()), there);
    // A single box shows that the existing file was accepted without a question.
    EXPECT_EQ(Boxes(), std::vector<std::string>{m_dir.File("Missing.QLM") +
                                                "\nFile not found.\nPlease verify the correct file name was given."});
}

TEST_F(FileDialogTest, TheFrameworksFilePromptAsksThroughTheFileDialog)
{
    CWinApp app("Tovrin");
    std::string there = m_dir.Write("Hanoi.QLM", "MIFLIST");
    // One answer serves one prompt. The second prompt below finds none, is cancelled and so
    // returns FALSE.
    Choose(there);
    CString name;
    EXPECT_TRUE(app.DoPromptFileName(name, 0, OFN_FILEMUSTEXIST, TRUE, nullptr));
    EXPECT_EQ(std::string(name.GetString()), there);
    EXPECT_FALSE(app.DoPromptFileName(name, 0, OFN_FILEMUSTEXIST, TRUE, nullptr));
}

} // namespace
