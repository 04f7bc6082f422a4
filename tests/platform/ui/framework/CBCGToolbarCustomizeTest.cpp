/*
 * Tests of the toolbar customization object and of the context menu, mouse and keyboard managers,
 * run against the frame that the BcgTest fixture supplies. The customization tests first use the
 * object without a window, then with its dialog open, pressing real Qt buttons and reading the
 * result back from the frame's toolbars. The manager tests write state under a settings key, load
 * it again and compare. Commands that run show up in g_barsLog, and the frame's own callbacks in
 * m_heard, so an empty log proves that nothing was called.
 */
#include "platform/ui/framework/CBCGToolbarCustomize.h"

#include "platform/base/ModalHook.h"
#include "platform/base/SettingsStore.h"
#include "platform/ui/framework/CBCGContextMenuManager.h"
#include "platform/ui/framework/CBCGKeyboardManager.h"
#include "platform/ui/framework/CBCGMouseManager.h"
#include "platform/ui/framework/CBCGToolbarComboBoxButton.h"
#include "platform/ui/framework/CBCGToolbarMenuButton.h"
#include "platform/ui/framework/ToolbarNameDialog.h"
#include "platform/ui/winapi/PopupMenuHook.h"
#include "platform/ui/winapi/accelerators.h"
#include "platform/ui/winapi/menuapi.h"
#include "platform/ui/winapi/windowapi.h"
#include "tests/platform/ui/BcgTestFrame.h"
#include "tests/platform/ui/WindowTestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

namespace {

// The customization dialog shown on the screen, or nullptr.
QDialog* ShownCustomizeDialog()
{
    // A dialog that is closed but not yet destroyed is still among the top-level widgets, so
    // visibility is tested as well as the title.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(widget);
            dialog && dialog->isVisible() && dialog->windowTitle() == "Customize")
            return dialog;
    return nullptr;
}

// Finds a button by its exact caption, with the mnemonic ampersand and the dots, as in
// "Rena&me...". Callers click the result directly, so the caption must match the dialog's.
QPushButton* Button(QWidget* dialog, const char* text)
{
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

// The next toolbar name question is answered with `name` and `result`.
void AnswerToolbarName(const char* name, int result)
{
    // The answer must be queued before the click that opens the question. The lambda runs later
    // and holds the pointer, not the text, so `name` has to outlive this call; the string literals
    // passed here do.
    ModalHook::QueueDialogAnswer(TOOLBAR_NAME_DIALOG, result, [name](CObject& dialog) {
        static_cast<CDialog&>(dialog).SetDlgItemText(IDC_TOOLBAR_NAME, name);
    });
}

// Titles of the user's own toolbars in the order GetToolbars() gives them; the program's bars are
// skipped, so a test can compare the whole list.
std::vector<CString> UserToolbarTitles(const CBCGToolbarCustomize& customize)
{
    std::vector<CString> titles;
    for (CBCGToolBar* bar : customize.GetToolbars())
        if (bar->IsUserDefined()) {
            CString title;
            bar->GetWindowText(title);
            titles.push_back(title);
        }
    return titles;
}

// Reduces buttons to their command ids so that a category can be compared with a plain list, order
// included.
std::vector<UINT> Ids(const std::vector<const CBCGToolbarButton*>& buttons)
{
    std::vector<UINT> ids;
    for (const CBCGToolbarButton* b : buttons)
        ids.push_back(b->m_nID);
    return ids;
}

TEST_F(BcgTest, TheCustomizationDialogListsTheMenusCommandsAndTheButtonsTheProgramAdds)
{
    // Create() is not called in this test: categories, replacement and adding commands work on the
    // object without a window.
    auto* dialog = new CBCGToolbarCustomize(Frame(), TRUE);
    EXPECT_EQ(dialog->GetCategories(), (std::vector<CString>{"All Commands", "File", "View", "Map"}))
        << "one category per menu bar entry, the popups below it included";
    EXPECT_EQ(Ids(dialog->GetCategoryButtons("File")), (std::vector<UINT>{ID_FILE_OPEN, ID_APP_EXIT, ID_FILE_CLOSE}))
        << "the recent files are no buttons; each command once";
    EXPECT_STREQ(dialog->GetCategoryButtons("File")[0]->m_strText, "&Open Map...");
    EXPECT_EQ(dialog->GetCategoryButtons("File")[0]->m_iImage, CBCGToolBar::GetDefaultImage(ID_FILE_OPEN));

    // The combo box carries the id of the command it stands in for, 2011, and two items. The count
    // read back from the View category below shows that the items came along with the replacement.
    CBCGToolbarComboBoxButton combo(2011, CBCGToolBar::GetDefaultImage(2011), 3);
    combo.AddItem("Chua");
    combo.AddItem("Khach san");
    EXPECT_EQ(dialog->ReplaceButton(2011, combo), 3) << "in View, Map and All Commands";
    const CBCGToolbarButton* replaced = dialog->GetCategoryButtons("View")[1];
    ASSERT_TRUE(replaced->IsKindOf(RUNTIME_CLASS(CBCGToolbarComboBoxButton)));
    EXPECT_EQ(static_cast<const CBCGToolbarComboBoxButton*>(replaced)->GetCount(), 2);

    // The menu is destroyed as soon as the button has been added, so the checks that follow run
    // with this handle already gone.
    HMENU methods = ::CreatePopupMenu();
    ::AppendMenu(methods, MF_STRING, 2010, "None");
    dialog->AddButton("Standard Toolbar", CBCGToolbarMenuButton(2010, methods, -1, "Select Method"));
    ::DestroyMenu(methods);
    EXPECT_TRUE(dialog->SetUserCategory("Standard Toolbar"));
    EXPECT_FALSE(dialog->SetUserCategory("Nothing"));
    // The refused name "Nothing" has not displaced the category chosen before it.
    EXPECT_STREQ(dialog->GetUserCategory(), "Standard Toolbar");
    ASSERT_EQ(dialog->GetCategoryButtons("Standard Toolbar").size(), 1u);

    // Index 0 is the position within the category, not a command id. The bar goes from two buttons
    // to three, so the new one is at index 2. The category holds one button, which makes index 5
    // below out of range.
    EXPECT_TRUE(dialog->AddCommandToToolbar("Standard Toolbar", 0, &Frame()->m_second));
    EXPECT_EQ(Frame()->m_second.GetCount(), 3);
    EXPECT_TRUE(Frame()->m_second.GetButton(2)->IsKindOf(RUNTIME_CLASS(CBCGToolbarMenuButton)));
    EXPECT_FALSE(dialog->AddCommandToToolbar("Standard Toolbar", 5, &Frame()->m_second));

    EXPECT_EQ(dialog->GetToolbars().size(), 2u) << "the menu bar is no toolbar to show or hide";
    // The dialog was never opened, so the test deletes the object itself. The tests that call
    // Close() neither delete the object nor touch it afterwards.
    delete dialog;
}

TEST_F(BcgTest, WhileTheDialogIsOpenToolbarsAreCustomizedAndItsPagesAskTheFrame)
{
    auto* dialog = new CBCGToolbarCustomize(Frame(), TRUE);
    EXPECT_EQ(dialog->NewToolbar("Mine"), nullptr) << "user toolbars not allowed";
    // User toolbars have to be enabled before NewToolbar() makes one; the call above returned
    // nullptr, the later one with the same name succeeds.
    dialog->EnableUserDefinedToolbars();
    ASSERT_TRUE(dialog->Create());
    EXPECT_TRUE(CBCGToolBar::IsCustomizeMode());
    ASSERT_NE(dialog->GetDialog(), nullptr);
    EXPECT_NE(ShownCustomizeDialog(), nullptr);

    // A click on a button in customize mode runs nothing.
    CRect rect;
    // The rectangle comes from the live toolbar, so the press and the release both land in the
    // middle of button 1, where outside customize mode a click could run a command.
    Frame()->m_standard.GetItemRect(1, &rect);
    SendMouse(Frame()->m_standard.m_hWnd, QEvent::MouseButtonPress, rect.CenterPoint(), Qt::LeftButton, Qt::LeftButton);
    SendMouse(Frame()->m_standard.m_hWnd, QEvent::MouseButtonRelease, rect.CenterPoint(), Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(g_barsLog.empty());

    CBCGToolBar* mine = dialog->NewToolbar("Mine");
    ASSERT_NE(mine, nullptr);
    EXPECT_TRUE(dialog->RenameToolbar(mine, "Yours"));
    CString title;
    mine->GetWindowText(title);
    EXPECT_STREQ(title, "Yours");
    // Renaming and deleting are both refused for the frame's own bars, while showing and hiding
    // works on them, as m_second proves.
    EXPECT_FALSE(dialog->RenameToolbar(&Frame()->m_standard, "x")) << "the program's toolbars keep their names";
    dialog->ShowToolbar(&Frame()->m_second, FALSE);
    EXPECT_FALSE(Frame()->m_second.IsVisible());
    EXPECT_TRUE(dialog->DeleteToolbar(mine));
    EXPECT_FALSE(dialog->DeleteToolbar(&Frame()->m_standard));

    // Removing a button first gives the reset something to undo: the count has to be back at five.
    // The frame hears of the reset, and then of the help request with the page number passed to
    // ShowHelp().
    Frame()->m_standard.RemoveButton(0);
    EXPECT_TRUE(dialog->ResetToolbar(&Frame()->m_standard));
    EXPECT_EQ(Frame()->m_standard.GetCount(), 5);
    dialog->ShowHelp(1);
    EXPECT_EQ(Frame()->m_heard, (std::vector<std::string>{"reset 310", "help 1"}));

    dialog->Close();
    // Events are processed before the checks, so work that closing has posted is done by then.
    ProcessEvents();
    EXPECT_FALSE(CBCGToolBar::IsCustomizeMode());
    EXPECT_EQ(ShownCustomizeDialog(), nullptr);
}

TEST_F(BcgTest, TheContextMenuManagerShowsItsMenusAndKeepsTheirItems)
{
    // The resource is a menu whose entry 0 is the popup "Test". The items shown and counted below
    // are those of the popup, which is why the counts go through GetSubMenu(..., 0).
    RegisterMenuResource(320, {{MF_POPUP, 0, "Test", {{MF_STRING, 2010, "&Main"}, {MF_STRING, 2011, "&Other"}}}});
    const char* key = "Software\\Tovrin\\Menus";
    {
        // The inner scope ends this manager's life, which clears the global pointer. What the next
        // manager loads can then come from the settings alone.
        CBCGContextMenuManager manager;
        EXPECT_EQ(g_pContextMenuManager, &manager);
        EXPECT_TRUE(manager.AddMenu("Test menu", 320));
        EXPECT_FALSE(manager.AddMenu("test MENU", 321)) << "a name is taken once";
        EXPECT_FALSE(manager.AddMenu("Missing", 4711));
        EXPECT_TRUE(manager.ShowPopupMenu(320, 50, 60, Frame()));
        ASSERT_NE(PopupMenuHook::OpenPopup(), nullptr);
        EXPECT_EQ(PopupMenuHook::LastShown()->Texts(), (std::vector<CString>{"&Main", "&Other"}));
        // Choosing the item sends its command to the frame; the log is read after the events have
        // been processed.
        EXPECT_TRUE(PopupMenuHook::ChooseInOpenPopup(2010));
        ProcessEvents();
        EXPECT_EQ(g_barsLog, std::vector<std::string>{"main"});
        EXPECT_FALSE(manager.ShowPopupMenu(999, 0, 0, Frame()));

        // A menu the user changed comes back changed.
        ::DeleteMenu(manager.GetMenuById(320), 2011, MF_BYCOMMAND);
        EXPECT_TRUE(manager.SaveState(key));
    }
    EXPECT_EQ(g_pContextMenuManager, nullptr);
    CBCGContextMenuManager again;
    // The menu is registered from the resource with two items, and LoadState() then replaces it
    // with the saved one, leaving one item.
    again.AddMenu("Test menu", 320);
    EXPECT_TRUE(again.LoadState(key));
    EXPECT_EQ(::GetMenuItemCount(::GetSubMenu(again.GetMenuById(320), 0)), 1);

    // A value that does not hold together leaves the resource's menu.
    BYTE broken[] = {1, 0, 0};
    // The broken value overwrites the good one saved above under the same name. LoadState() still
    // reports success, and the count of two shows the resource's menu rather than the saved one.
    SettingsStore::Get().SetBinary(key, "Menu-320", broken, sizeof broken);
    CBCGContextMenuManager third;
    third.AddMenu("Test menu", 320);
    EXPECT_TRUE(third.LoadState(key));
    EXPECT_EQ(::GetMenuItemCount(::GetSubMenu(third.GetMenuById(320), 0)), 2);
}

TEST_F(BcgTest, TheMouseManagerKeepsEachViewsDoubleClickCommand)
{
    const char* key = "Software\\Tovrin\\Mouse";
    {
        CBCGMouseManager manager;
        EXPECT_TRUE(manager.AddView(1, "Test view", 129));
        EXPECT_FALSE(manager.AddView(1, "Another"));
        // A view starts with command 0, meaning none is assigned. A view id that was not added,
        // such as 7, is refused, and names are found regardless of case.
        EXPECT_EQ(manager.GetViewDblClickCommand(1), 0u);
        EXPECT_TRUE(manager.SetCommandForDblClick(1, 2010));
        EXPECT_FALSE(manager.SetCommandForDblClick(7, 2010));
        EXPECT_EQ(manager.GetViewIdByName("test VIEW"), 1);
        EXPECT_EQ(manager.GetViewIconId(1), 129u);
        EXPECT_TRUE(manager.SaveState(key));
    }
    CBCGMouseManager again;
    // The view is added again before loading, since the new manager starts empty. A key that was
    // never written makes LoadState() return FALSE, unlike the saved one.
    again.AddView(1, "Test view", 129);
    EXPECT_FALSE(again.LoadState("Software\\Tovrin\\Nowhere"));
    EXPECT_TRUE(again.LoadState(key));
    EXPECT_EQ(again.GetViewDblClickCommand(1), 2010u);
}

TEST_F(BcgTest, TheKeyboardManagerPutsTheSavedKeysIntoTheLiveTables)
{
    const char* key = "Software\\Tovrin\\Keyboard";
    CBCGKeyboardManager manager;
    CString text;
    // The lookup is static and reads the frame's current tables, so the same call later returns
    // the changed key without any refresh.
    EXPECT_TRUE(CBCGKeyboardManager::FindDefaultAccelerator(2010, text, Frame()));
    EXPECT_STREQ(text, "Ctrl+M");
    EXPECT_TRUE(CBCGKeyboardManager::FindDefaultAccelerator(2001, text, Frame())) << "the document template's keys";
    EXPECT_STREQ(text, "F5");

    ACCEL changed[] = {{FVIRTKEY | FCONTROL | FSHIFT, 'K', 2010}};
    ASSERT_TRUE(SetAcceleratorTableEntries(Frame()->m_hAccelTable, changed, 1));
    EXPECT_TRUE(manager.SaveState(key, Frame()));
    // The table is put back to Ctrl+M after saving. Without this step the table would still hold
    // Ctrl+Shift+K, and the check after LoadState() would pass even if loading did nothing.
    ACCEL original[] = {{FVIRTKEY | FCONTROL, 'M', 2010}};
    SetAcceleratorTableEntries(Frame()->m_hAccelTable, original, 1);
    EXPECT_TRUE(manager.LoadState(key, Frame()));
    EXPECT_TRUE(CBCGKeyboardManager::FindDefaultAccelerator(2010, text, Frame()));
    EXPECT_STREQ(text, "Ctrl+Shift+K");

    SendKey(Frame()->m_hWnd, QEvent::KeyPress, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    SendKey(Frame()->m_hWnd, QEvent::KeyRelease, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(g_barsLog, std::vector<std::string>{"main"}) << "the frame has the new keys at once";

    // Unknown flag bits: the table stays as it is.
    BYTE bad[] = {1, 0, 0, 0, 0x80, 'Q', 0, 0xDA, 0x07};
    SettingsStore::Get().SetBinary(key, "Accel-300", bad, sizeof bad);
    // A rejected value does not make the load fail: the result is TRUE and command 2010 keeps
    // Ctrl+Shift+K from the earlier load.
    EXPECT_TRUE(manager.LoadState(key, Frame()));
    EXPECT_TRUE(CBCGKeyboardManager::FindDefaultAccelerator(2010, text, Frame()));
    EXPECT_STREQ(text, "Ctrl+Shift+K");
}

// "New..." and "Rename..." ask for the name with a dialog that the modal
// hook answers; a cancelled question makes and renames nothing.
TEST_F(BcgTest, NewAndRenameAskForTheNameThroughTheModalHook)
{
    // The hook's state is static, so it is reset first; the checks at the end are about the
    // questions asked here.
    ModalHook::Reset();
    auto* customize = new CBCGToolbarCustomize(Frame(), TRUE);
    customize->EnableUserDefinedToolbars();
    ASSERT_TRUE(customize->Create());
    QDialog* dialog = ShownCustomizeDialog();
    ASSERT_NE(dialog, nullptr);

    AnswerToolbarName("Mine", IDOK);
    Button(dialog, "&New...")->click();
    // The name is filled in here too, so it is the IDCANCEL result, not an empty name, that keeps
    // the toolbar from being made.
    AnswerToolbarName("Ignored", IDCANCEL);
    Button(dialog, "&New...")->click();
    EXPECT_EQ(UserToolbarTitles(*customize), std::vector<CString>{"Mine"});

    auto* toolbars = dialog->findChild<QListWidget*>("toolbars");
    ASSERT_NE(toolbars, nullptr);
    auto mine = toolbars->findItems("Mine", Qt::MatchExactly);
    ASSERT_EQ(mine.size(), 1);
    // Rename works on the current row of the list, so the row is selected before the button is
    // clicked.
    toolbars->setCurrentItem(mine.front());
    AnswerToolbarName("Yours", IDOK);
    Button(dialog, "Rena&me...")->click();
    EXPECT_EQ(UserToolbarTitles(*customize), std::vector<CString>{"Yours"});

    // Three answers were queued, two for New and one for Rename, and none is left: each click
    // asked its question exactly once.
    EXPECT_EQ(ModalHook::PendingAnswers(), 0u);
    ASSERT_NE(ModalHook::LastShown(), nullptr);
    EXPECT_EQ(ModalHook::LastShown()->dialogId, TOOLBAR_NAME_DIALOG);
    EXPECT_TRUE(ModalHook::LastShown()->scripted);
    customize->Close();
    ProcessEvents();
}

// The object deleted while its dialog is open takes the dialog with it, so no
// control of the dialog calls into the deleted object.
TEST_F(BcgTest, DeletingTheCustomizationWhileItsDialogIsOpenClosesTheDialog)
{
    auto* customize = new CBCGToolbarCustomize(Frame(), TRUE);
    ASSERT_TRUE(customize->Create());
    // QPointer turns null when the dialog is destroyed, so the pointer can be tested after the
    // delete below whichever way the dialog went.
    QPointer<QDialog> dialog = ShownCustomizeDialog();
    ASSERT_FALSE(dialog.isNull());

    delete customize;
    ProcessEvents();
    EXPECT_EQ(ShownCustomizeDialog(), nullptr);
    EXPECT_FALSE(CBCGToolBar::IsCustomizeMode());
    // If the dialog object is still there, merely hidden, its Help button must no longer reach the
    // frame, or m_heard would gain an entry.
    if (dialog)
        Button(dialog, "&Help")->click();
    EXPECT_TRUE(Frame()->m_heard.empty());
}

} // namespace
