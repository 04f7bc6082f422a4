/*
 * Checks how a document is named, opened, saved, closed and how its failures are reported. Message
 * boxes are caught by ModalHook: a test queues an answer where one is needed, calls the document,
 * then reads the recorded text and type. CountingDoc stands in where a test must know whether a
 * step was reached or must make a save fail, while a plain CDocument shows the default behaviour.
 * Files live in a temporary folder that belongs to the fixture.
 */
#include "platform/ui/framework/CDocument.h"

#include "platform/base/CException.h"
#include "platform/base/ModalHook.h"
#include "platform/base/msgbox.h"
#include "platform/ui/winapi/waitcursor.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// A document that counts what the framework asked of it.
class CountingDoc : public CDocument {
public:
    // Writes through the pointer, so the flag must outlive the document or the pointer must be
    // cleared first.
    ~CountingDoc() override
    {
        if (m_destroyed)
            *m_destroyed = true;
    }
    void DeleteContents() override { ++m_deleteContents; }
    // The call and its path are noted before the outcome is decided, so a save made to fail counts
    // too. Such a save returns before the base class runs and leaves the disk untouched.
    BOOL OnSaveDocument(LPCSTR path) override
    {
        ++m_saves;
        m_savedTo = path;
        if (!m_saveSucceeds)
            return FALSE;
        return CDocument::OnSaveDocument(path);
    }

    // Not owned; null means nobody wants to know.
    bool* m_destroyed = nullptr;
    int m_deleteContents = 0;
    int m_saves = 0;
    std::string m_savedTo;
    bool m_saveSucceeds = true;
};

class DocumentTest : public testing::Test {
protected:
    // The hook's record and queued answers are shared between tests, so they are cleared before
    // and after each one.
    void SetUp() override { ModalHook::Reset(); }
    void TearDown() override { ModalHook::Reset(); }
    // Gives an empty text when no box was shown, so a check on it fails instead of following a
    // null pointer.
    static std::string LastText() { return ModalHook::LastShown() ? ModalHook::LastShown()->text : ""; }
    TempDir m_dir;
};

TEST_F(DocumentTest, PathNameGivesTheTitleAndRelativePathsBecomeAbsolute)
{
    CountingDoc doc;
    doc.SetPathName("/maps/Hanoi/Hanoi.QLM", FALSE);
    EXPECT_STREQ(doc.GetPathName(), "/maps/Hanoi/Hanoi.QLM");
    EXPECT_STREQ(doc.GetTitle(), "Hanoi.QLM");

    // The path has no leading slash, yet it must not be taken as relative and get the current
    // folder put in front. The title is the part after the last backslash.
    doc.SetPathName("C:\\Maps\\Hue\\streets.GLB", FALSE);
    EXPECT_STREQ(doc.GetPathName(), "C:\\Maps\\Hue\\streets.GLB") << "stored Windows paths stay as given";
    EXPECT_STREQ(doc.GetTitle(), "streets.GLB");

    doc.SetPathName("sub/layer.GLB", FALSE);
    std::string expected = (std::filesystem::current_path() / "sub/layer.GLB").lexically_normal().string();
    EXPECT_EQ(doc.GetPathName().str(), expected);
}

TEST_F(DocumentTest, OpeningAMissingFileReportsItByNameAndFails)
{
    CountingDoc doc;
    std::string missing = m_dir.File("nothere.GLB");
    EXPECT_FALSE(doc.OnOpenDocument(missing.c_str()));
    ASSERT_EQ(ModalHook::Shown().size(), 1u);
    EXPECT_NE(LastText().find(missing), std::string::npos) << LastText();
    EXPECT_EQ(ModalHook::LastShown()->type & MB_ICONMASK, MB_ICONEXCLAMATION);

    std::string present = m_dir.Write("here.GLB", "bytes");
    // Set beforehand so that the open can be seen to clear it.
    doc.SetModifiedFlag();
    EXPECT_TRUE(doc.OnOpenDocument(present.c_str()));
    EXPECT_FALSE(doc.IsModified());
    // The same document went through both opens, so a total of 1 also shows that the failed one
    // did not empty it.
    EXPECT_EQ(doc.m_deleteContents, 1);
    EXPECT_EQ(ModalHook::Shown().size(), 1u) << "a good open shows nothing";
}

TEST_F(DocumentTest, DefaultSaveReplacesTheFileAndAFailedSaveReportsAndKeepsTheFlag)
{
    // A plain CDocument, so the default save runs without the counting override.
    CDocument doc;
    std::string target = m_dir.Write("map.QLM", "old contents");
    doc.SetModifiedFlag();
    EXPECT_TRUE(doc.OnSaveDocument(target.c_str()));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(TempDir::Read(target), "") << "a document without data writes an empty file";
    for (auto& entry : std::filesystem::directory_iterator(m_dir.Path()))
        EXPECT_EQ(entry.path().filename(), "map.QLM") << "no temporary file is left behind";

    doc.SetModifiedFlag();
    // The parent folder does not exist, so the file cannot be created.
    std::string nowhere = m_dir.File("no-such-folder/map.QLM");
    EXPECT_FALSE(doc.OnSaveDocument(nowhere.c_str()));
    EXPECT_TRUE(doc.IsModified());
    ASSERT_NE(ModalHook::LastShown(), nullptr);
    EXPECT_NE(LastText().find(nowhere), std::string::npos) << LastText();
}

TEST_F(DocumentTest, SaveModifiedFollowsTheAnswerToThePrompt)
{
    std::string path = m_dir.Write("Hue.QLM", "x");
    // Cancel stops the caller without saving, No lets it go on without saving, and Yes gives back
    // whatever the save gave: the last row saves once, fails, and so returns FALSE.
    struct Row {
        int answer;
        BOOL saveSucceeds;
        BOOL result;
        int saves;
    } rows[] = {
        {IDCANCEL, TRUE, FALSE, 0},
        {IDNO, TRUE, TRUE, 0},
        {IDYES, TRUE, TRUE, 1},
        {IDYES, FALSE, FALSE, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.answer);
        ModalHook::Reset();
        CountingDoc doc;
        // With a path already set, the save need not ask for a name.
        doc.SetPathName(path.c_str(), FALSE);
        doc.m_saveSucceeds = row.saveSucceeds;
        doc.SetModifiedFlag();
        ModalHook::QueueMessageBoxAnswer(row.answer);
        EXPECT_EQ(doc.SaveModified(), row.result);
        EXPECT_EQ(doc.m_saves, row.saves);
        ASSERT_NE(ModalHook::LastShown(), nullptr);
        // The first box is the prompt, even if a failing save were to show another after it. The
        // hook is reset for each row, so front() belongs to this row.
        EXPECT_EQ(ModalHook::Shown().front().text, "Save changes to " + path + "?");
        EXPECT_EQ(ModalHook::Shown().front().type & MB_TYPEMASK, MB_YESNOCANCEL);
    }

    ModalHook::Reset();
    CountingDoc clean;
    EXPECT_TRUE(clean.SaveModified());
    EXPECT_TRUE(ModalHook::Shown().empty()) << "an unmodified document is not offered for saving";
}

TEST_F(DocumentTest, FailedSaveKeepsThePreviousFileAndName)
{
    std::string old = m_dir.Write("old.QLM", "old");
    std::string other = m_dir.Write("other.QLM", "precious");
    CountingDoc doc;
    doc.SetPathName(old.c_str(), FALSE);
    doc.m_saveSucceeds = false;

    // The failure comes from the override, before anything is written. DoSave must then neither
    // remove the target nor take over its name.
    EXPECT_FALSE(doc.DoSave(other.c_str()));
    EXPECT_EQ(TempDir::Read(other), "precious") << "the file a failed save aimed at stays";
    EXPECT_STREQ(doc.GetPathName(), old.c_str());
    // The wait cursor has to be given back on the failing path as well.
    EXPECT_EQ(GetWaitCursorCount(), 0);

    doc.m_saveSucceeds = true;
    EXPECT_TRUE(doc.DoSave(other.c_str()));
    EXPECT_STREQ(doc.GetPathName(), other.c_str());
    // FALSE asks for a copy: the data goes to the old path while the document stays named after
    // the other one.
    EXPECT_TRUE(doc.DoSave(old.c_str(), FALSE));
    EXPECT_STREQ(doc.GetPathName(), other.c_str()) << "a copy keeps the document's name";
    EXPECT_EQ(doc.m_savedTo, old);
}

TEST_F(DocumentTest, DoSaveWithoutANameAndNoApplicationToAskIsCancelled)
{
    CountingDoc doc;
    // The document has no path and there is no application to ask for one, so it gives up before
    // OnSaveDocument is reached.
    EXPECT_FALSE(doc.DoFileSave());
    EXPECT_EQ(doc.m_saves, 0);
}

TEST_F(DocumentTest, ClosingDeletesAnAutoDeleteDocumentAfterEmptyingIt)
{
    bool destroyed = false;
    // Must come from the heap, because closing deletes it. Afterwards the pointer is dead, which
    // is why the result is read from a local flag.
    auto* doc = new CountingDoc;
    doc->m_destroyed = &destroyed;
    doc->OnCloseDocument();
    EXPECT_TRUE(destroyed);

    destroyed = false;
    CountingDoc kept;
    kept.m_destroyed = &destroyed;
    // This one lives on the stack, so closing must not delete it. It is still emptied once.
    kept.m_bAutoDelete = FALSE;
    kept.OnCloseDocument();
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(kept.m_deleteContents, 1);
    // Keeps the destructor at the end of the scope from writing the flag.
    kept.m_destroyed = nullptr;
}

TEST_F(DocumentTest, LoadFailuresAreReportedByKind)
{
    CDocument doc;
    CArchiveException badFormat(CArchiveException::badSchema);
    // The exception's kind decides the text, so the general prompt passed last does not appear.
    doc.ReportSaveLoadException("/m/a.QLM", &badFormat, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
    EXPECT_EQ(LastText(), "/m/a.QLM\nUnexpected file format.");

    CUserException told;
    // The number of boxes is compared because LastText() would still return the message from the
    // step before.
    std::size_t before = ModalHook::Shown().size();
    doc.ReportSaveLoadException("/m/a.QLM", &told, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
    EXPECT_EQ(ModalHook::Shown().size(), before) << "the user was told already";

    // Without an exception there is no cause to name, so the prompt passed last is shown alone,
    // without the path.
    doc.ReportSaveLoadException("/m/a.QLM", nullptr, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
    EXPECT_EQ(LastText(), "Failed to save document.");

    CFileException full(CFileException::diskFull);
    doc.ReportSaveLoadException("/m/a.QLM", &full, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
    EXPECT_NE(LastText().find("/m/a.QLM"), std::string::npos) << LastText();
}

TEST_F(DocumentTest, ViewPositionsWalkTheViewsInOrder)
{
    CDocument doc;
    doc.m_bAutoDelete = FALSE;
    // Made-up addresses that are only stored and compared. Nothing may follow them.
    auto* a = reinterpret_cast<CView*>(0x10);
    auto* b = reinterpret_cast<CView*>(0x20);
    EXPECT_EQ(doc.GetFirstViewPosition(), nullptr);
    doc.m_viewList = {a, b};
    POSITION pos = doc.GetFirstViewPosition();
    // Returns the view at the position and moves the position on. It becomes null once the last
    // view has been handed out, which ends a caller's loop.
    EXPECT_EQ(doc.GetNextView(pos), a);
    ASSERT_NE(pos, nullptr);
    EXPECT_EQ(doc.GetNextView(pos), b);
    EXPECT_EQ(pos, nullptr);
    // Emptied before the document is destroyed, so its destructor finds no made-up views.
    doc.m_viewList.clear();
}

} // namespace
