/*
 * Checks that message boxes and dialogs can be answered without a person. ModalHook holds queued
 * answers and a record of what was shown; MessageBox takes the next queued answer or falls back to
 * the default button, and AfxMessageBox adds title, icon and owner on the way. Dialog answers are
 * queued by resource id and carry a function that fills the dialog. The tests read the outcome
 * back through LastShown, Shown and PendingAnswers.
 */
#include "platform/base/msgbox.h"

#include "platform/base/CObject.h"
#include "platform/base/ModalHook.h"
#include "platform/base/appinfo.h"
#include "platform/base/resources.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class MessageBoxTest : public testing::Test {
protected:
    // ModalHook's queue and records are shared by the whole process, so they are cleared on both
    // sides of a test; an answer left over would otherwise be taken by the next box.
    void SetUp() override { ModalHook::Reset(); }
    void TearDown() override { ModalHook::Reset(); }
    // Any non-null handle stands for an owner window here.
    HWND Owner() { return reinterpret_cast<HWND>(&m_window); }
    int m_window = 0;
};

struct DefaultCase {
    const char* name;
    UINT type;
    int result;
};

// googletest finds this by overload and prints the case's name in place of its raw bytes.
void PrintTo(const DefaultCase& c, std::ostream* os) { *os << c.name; }

// Deriving from MessageBoxTest keeps the resets around every row.
class MessageBoxDefault : public MessageBoxTest, public testing::WithParamInterface<DefaultCase> {};

TEST_P(MessageBoxDefault, WithoutAPersonTheDefaultButtonAnswersAtOnce)
{
    // With an interactive platform the box would wait for a click and hang the run, so the test
    // stops here instead.
    ASSERT_FALSE(ModalHook::IsInteractive()) << "tests run on the offscreen platform";
    EXPECT_EQ(MessageBox(nullptr, "text", "caption", GetParam().type), GetParam().result);
    ASSERT_NE(ModalHook::LastShown(), nullptr);
    EXPECT_FALSE(ModalHook::LastShown()->scripted);
}

// MB_DEFBUTTON3 on a Yes/No box names a button that is not there, and the first button, IDYES,
// answers.
INSTANTIATE_TEST_SUITE_P(
    Buttons, MessageBoxDefault,
    testing::Values(DefaultCase{"Ok", MB_OK, IDOK},
                    DefaultCase{"OkCancelSecond", MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
                    DefaultCase{"YesNo", MB_YESNO | MB_ICONQUESTION, IDYES},
                    DefaultCase{"YesNoSecond", MB_YESNO | MB_DEFBUTTON2, IDNO},
                    DefaultCase{"YesNoCancelThird", MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
                    DefaultCase{"MissingThirdIsFirst", MB_YESNO | MB_DEFBUTTON3, IDYES},
                    DefaultCase{"AbortRetryIgnoreSecond", MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
                    DefaultCase{"RetryCancel", MB_RETRYCANCEL, IDRETRY}),
    [](const testing::TestParamInfo<DefaultCase>& info) { return std::string(info.param.name); });

TEST_F(MessageBoxTest, QueuedAnswersAreTakenInOrderAndEveryBoxIsRecorded)
{
    // Answers leave the queue in the order they went in: the first box gets IDNO, the second
    // IDYES, and the third finds nothing queued.
    ModalHook::QueueMessageBoxAnswer(IDNO);
    ModalHook::QueueMessageBoxAnswer(IDYES);
    EXPECT_EQ(ModalHook::PendingAnswers(), 2u);
    EXPECT_EQ(MessageBox(nullptr, "Do you want to resume from last result ???", "Resume ???", MB_YESNO), IDNO);
    EXPECT_EQ(MessageBox(Owner(), "save", "save hay khong", MB_YESNO), IDYES);
    // MB_ICONSTOP sets no button bits, which means a lone OK button, hence IDOK.
    EXPECT_EQ(MessageBox(Owner(), "Invalid Lengh", nullptr, MB_ICONSTOP), IDOK) << "queue empty: the default";
    EXPECT_EQ(ModalHook::PendingAnswers(), 0u);

    const auto& shown = ModalHook::Shown();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].text, "Do you want to resume from last result ???");
    EXPECT_EQ(shown[0].caption, "Resume ???");
    EXPECT_EQ(shown[0].type, MB_YESNO);
    EXPECT_FALSE(shown[0].hasOwner);
    EXPECT_TRUE(shown[0].scripted);
    EXPECT_EQ(shown[0].result, IDNO);
    EXPECT_TRUE(shown[1].hasOwner);
    EXPECT_EQ(shown[2].caption, "Error") << "Win32's caption when none is given";
    EXPECT_FALSE(shown[2].scripted);
}

TEST_F(MessageBoxTest, FrameworkBoxCarriesTheApplicationTitleAndADefaultIcon)
{
    SetAppTitle("Tovrin");
    RegisterStringResources({{32908, "Media path is invalid.\nPlease choose configuration."}});
    // The type passed in and the type that reaches the box. An icon is added only when the caller
    // names none: an exclamation mark for OK and OK/Cancel, a question mark for the Yes/No kinds,
    // nothing for Retry/Cancel.
    struct Row {
        UINT type;
        UINT shownType;
    } rows[] = {
        {MB_OK, MB_OK | MB_ICONEXCLAMATION},
        {MB_OKCANCEL, MB_OKCANCEL | MB_ICONEXCLAMATION},
        {MB_YESNO, MB_YESNO | MB_ICONQUESTION},
        {MB_YESNOCANCEL, MB_YESNOCANCEL | MB_ICONQUESTION},
        {MB_RETRYCANCEL, MB_RETRYCANCEL},
        {MB_OK | MB_ICONINFORMATION, MB_OK | MB_ICONINFORMATION},
    };
    for (const Row& row : rows) {
        AfxMessageBox("Data could not be inserted.", row.type);
        EXPECT_EQ(ModalHook::LastShown()->type, row.shownType) << row.type;
        EXPECT_EQ(ModalHook::LastShown()->caption, "Tovrin");
        EXPECT_FALSE(ModalHook::LastShown()->hasOwner) << "no main window yet";
    }
    ModalHook::QueueMessageBoxAnswer(IDOK);
    // This overload takes a string id and looks the text up in the table registered above.
    EXPECT_EQ(AfxMessageBox(32908, MB_ICONINFORMATION), IDOK);
    EXPECT_EQ(ModalHook::LastShown()->text, "Media path is invalid.\nPlease choose configuration.");

    // Static storage lets the lambda below use the variable without capturing it.
    static int mainWindow;
    // The pair returned here is handed back at the end, so that later tests do not get this test's
    // window as owner.
    const MessageBoxWindows wired =
        SetMessageBoxWindows(nullptr, [] { return reinterpret_cast<HWND>(&mainWindow); });
    AfxMessageBox("owned");
    EXPECT_TRUE(ModalHook::LastShown()->hasOwner);
    SetMessageBoxWindows(wired.widgetOf, wired.ownerOfUnowned);
}

class FakeDialog : public CObject {
public:
    int m_value = 0;
};

TEST_F(MessageBoxTest, DialogAnswersWaitForTheirOwnResourceId)
{
    // The function casts to FakeDialog without a check, so the answer may only fill a FakeDialog.
    // It runs when fill is called, not when the answer is taken.
    ModalHook::QueueDialogAnswer(130, IDOK, [](CObject& d) { static_cast<FakeDialog&>(d).m_value = 42; });
    ModalHook::QueueMessageBoxAnswer(IDCANCEL);
    EXPECT_FALSE(ModalHook::TakeDialogAnswer(131).has_value()) << "another dialog is not scripted";

    auto answer = ModalHook::TakeDialogAnswer(130);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->result, IDOK);
    FakeDialog dialog;
    answer->fill(dialog);
    EXPECT_EQ(dialog.m_value, 42);
    EXPECT_FALSE(ModalHook::TakeDialogAnswer(130).has_value()) << "each answer is used once";
    EXPECT_EQ(ModalHook::PendingAnswers(), 1u) << "the message box answer still waits";

    // A record can also be entered by hand; it then counts as the last one shown.
    ModalRecord r;
    r.kind = ModalRecord::dialog;
    r.dialogId = 130;
    r.result = IDOK;
    ModalHook::Record(r);
    EXPECT_EQ(ModalHook::LastShown()->dialogId, 130u);
    // Reset drops the waiting IDCANCEL as well as the records, and LastShown is null when nothing
    // has been recorded.
    ModalHook::Reset();
    EXPECT_EQ(ModalHook::PendingAnswers(), 0u);
    EXPECT_EQ(ModalHook::LastShown(), nullptr);
}

} // namespace
