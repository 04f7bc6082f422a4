/*
 * Checks the lookup from error code to message id, the building of the message text, and the
 * message box that shows it. String registrations, the program's title and the records of
 * ModalHook outlive a single test, so a test that changes or counts them must allow for what
 * others left behind. Box tests queue an answer first, call the function, then read the recorded
 * box back.
 */
#include "engine/errors.h"

#include "platform/base/ModalHook.h"
#include "platform/base/appinfo.h"
#include "platform/base/msgbox.h"
#include "platform/base/resources.h"
#include "platform/ui/framework/CWnd.h"

#include <gtest/gtest.h>

TEST(ErrorTable, CodesFindTheirRowsInTableOrder)
{
    struct Row {
        int code;
        int id;
    } rows[] = {
        {-2, 32812},  {-3, 32813},   {-4, 32814},  {-5, 32814}, {-6, 32815}, {-90, 32838},
        {-166, 32867}, {-14, 32839}, {-22, 32853}, {-1, -1},    {0, -1},     {-999, -1},
    };
    // Codes and ids are not one to one: -4 and -5 share 32814. A code without a row gives -1, and
    // so does the code -1 itself.
    for (const Row& row : rows)
        EXPECT_EQ(GetErrorStringId(row.code), row.id) << row.code;
}

TEST(ErrorTable, MessagesAreTheProgramsTextsWithTheSuffixAppended)
{
    CString text;
    ASSERT_TRUE(GetErrorMessageText(-6, "C:\\maps\\city.GLB", text));
    EXPECT_EQ(text, "Error in writing file C:\\maps\\city.GLB");
    ASSERT_TRUE(GetErrorMessageText(-3, nullptr, text));
    CString two;
    GetErrorMessageText(-2, nullptr, two);
    EXPECT_EQ(text, two);
    EXPECT_EQ(text, "Out of memory. Cannot execute this operation!");
    GetErrorMessageText(-5, nullptr, text);
    EXPECT_EQ(text, "Cannot create a new file");
    GetErrorMessageText(-90, nullptr, text);
    EXPECT_EQ(text, "Error in loading a layer in information map ! Using LayerList Dialog to locate invalid layers.");
    GetErrorMessageText(-166, nullptr, text);
    // With no formatting argument the place mark stays in the text; only the
    // ShowErrorMessageFormat calls below fill it.
    EXPECT_EQ(text, "Cannot create link field for %s table with graphic layer.");
    GetErrorMessageText(-14, nullptr, text);
    EXPECT_EQ(text, " is unable to save.\nYou should check \"Writable\" status.");
    GetErrorMessageText(-7, nullptr, text);
    EXPECT_EQ(text, "Error in opening file ") << "the trailing blank is part of the text";
    // text still holds the message for -7 here, so finding it empty proves that a failed lookup
    // clears the output.
    EXPECT_FALSE(GetErrorMessageText(-1, "x", text));
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_STREQ(FindStringResource(IDS_ERROR_CAPTION), "Error");
}

TEST(ErrorTable, TextsTheProgramRegisteredFirstAreKept)
{
    // The order matters: the wording is registered before RegisterErrorStrings, which must not
    // replace an id that already has a text. Code -144 leads to id 32870.
    RegisterStringResources({{32870, "Cannot merge a layer with itself"}});
    RegisterErrorStrings();
    CString text;
    GetErrorMessageText(-144, nullptr, text);
    EXPECT_EQ(text, "Cannot merge a layer with itself");
    // Sets another wording for the id, as the registration would otherwise carry over into later
    // tests.
    RegisterStringResources({{32870, "Cannot not merge layer to itself !"}});
}

namespace {

// A window to own the boxes.
class OwnerWindow : public CWnd {
public:
    OwnerWindow() { CreateEx(0, nullptr, "owner", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr); }
    ~OwnerWindow() override { DestroyWindow(); }
};

} // namespace

TEST(ShowErrorMessage, OwnedBoxesSayErrorAndOthersTheProgramsTitle)
{
    SetAppTitle("Tovrin");
    OwnerWindow owner;
    ASSERT_NE(owner.GetSafeHwnd(), nullptr);

    ModalHook::QueueMessageBoxAnswer(IDOK);
    // The return value is the queued answer, so without the line above there would be none to
    // give.
    EXPECT_EQ(ShowErrorMessage(-6, "C:\\maps\\city.GLB", &owner, MB_ICONHAND), IDOK);
    const ModalRecord* shown = ModalHook::LastShown();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text, "Error in writing file C:\\maps\\city.GLB");
    EXPECT_EQ(shown->caption, "Error");
    EXPECT_EQ(shown->type, MB_ICONHAND);
    EXPECT_TRUE(shown->hasOwner);

    ModalHook::QueueMessageBoxAnswer(IDOK);
    EXPECT_EQ(ShowErrorMessage(-90, nullptr, nullptr, MB_ICONHAND), IDOK);
    // Asked for again, because the earlier pointer belongs to the first box.
    shown = ModalHook::LastShown();
    EXPECT_EQ(shown->text, "Error in loading a layer in information map ! Using LayerList Dialog to locate invalid layers.");
    EXPECT_EQ(shown->caption, "Tovrin");
    EXPECT_FALSE(shown->hasOwner);
}

TEST(ShowErrorMessage, CodesOutsideTheTableShowNothing)
{
    const std::size_t before = ModalHook::Shown().size();
    // The result 1 equals IDOK, so a caller cannot tell an unknown code from a confirmed box.
    EXPECT_EQ(ShowErrorMessage(-1, nullptr, nullptr, MB_ICONHAND), 1);
    EXPECT_EQ(ShowErrorMessage(0, "x", nullptr, MB_ICONHAND), 1);
    EXPECT_EQ(ShowErrorMessageFormat(-1, "a", nullptr, nullptr), 1);
    EXPECT_EQ(ModalHook::Shown().size(), before);
}

TEST(ShowErrorMessage, FormatFillsThePlaceOfTheArgument)
{
    ModalHook::QueueMessageBoxAnswer(IDOK);
    ShowErrorMessageFormat(-160, "Streets", nullptr, nullptr);
    EXPECT_EQ(ModalHook::LastShown()->text, "Cannot open Streets query.");
    // Two places and one argument: the second place stays empty rather than
    // reading an argument that was never given.
    ModalHook::QueueMessageBoxAnswer(IDOK);
    // The %s inside the argument is copied as it stands and not taken for a place, and the suffix
    // follows the finished text.
    ShowErrorMessageFormat(-22, "UTM %s", " (layer 2)", nullptr);
    EXPECT_EQ(ModalHook::LastShown()->text, "Cannot convert from UTM %s projection to . (layer 2)");
}
