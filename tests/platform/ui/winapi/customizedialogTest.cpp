/*
 * Works the customize dialog through its Qt widgets and checks what its owner's handlers are told.
 * Each handler adds a line to one list, so a single comparison at the end covers both the values
 * and their order. The steps cannot be rearranged freely, because a click acts on the rows and the
 * tab chosen before it.
 */
#include "platform/ui/winapi/customizedialog.h"

#include "tests/platform/ui/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include <string>
#include <vector>

namespace {

QDialog* ShownDialog()
{
    // Only a visible dialog counts, so the result is null after closing even if Qt still holds the
    // object.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(widget);
            dialog && dialog->isVisible() && dialog->windowTitle() == "Customize")
            return dialog;
    return nullptr;
}

QPushButton* Button(QWidget* dialog, const char* text)
{
    // The text must match exactly, including the ampersand that marks the shortcut key, as in
    // "&Add".
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

// Each control hands its owner the rows the user chose, with the toolbars' own data.
TEST(CustomizeDialogTest, TheControlsTellTheOwnerWhatWasChosen)
{
    std::vector<std::string> heard;
    bool closed = false;
    CustomizeDialogHandlers handlers;
    handlers.commandsOf = [](int category) {
        // \xE9 is a single byte for é in the Windows Western code page, so the dialog has to
        // convert it before the list can equal the UTF-8 text compared below.
        return category == 1 ? std::vector<CString>{"Open Map...", "Caf\xE9"} : std::vector<CString>{};
    };
    handlers.addCommand = [&](int category, int command, DWORD_PTR toolbar) {
        heard.push_back("add " + std::to_string(category) + " " + std::to_string(command) + " " +
                        std::to_string(toolbar));
    };
    handlers.showToolbar = [&](DWORD_PTR toolbar, BOOL show) {
        heard.push_back("show " + std::to_string(toolbar) + " " + std::to_string(show));
    };
    handlers.deleteToolbar = [&](DWORD_PTR toolbar) { heard.push_back("delete " + std::to_string(toolbar)); };
    handlers.resetToolbar = [&](DWORD_PTR toolbar) { heard.push_back("reset " + std::to_string(toolbar)); };
    handlers.help = [&](int page) { heard.push_back("help " + std::to_string(page)); };
    handlers.closed = [&] { closed = true; };

    CustomizeDialogWindow* window = ::CreateCustomizeDialog(nullptr, {"All Commands", "File"}, FALSE, handlers);
    ::SetCustomizeDialogToolbars(window, {{"Standard", TRUE, 70}, {"Second", FALSE, 71}});
    ::ShowCustomizeDialog(window);
    QDialog* dialog = ShownDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(Button(dialog, "&New...")->isEnabled()) << "no user toolbars";

    auto* tabs = dialog->findChild<QTabWidget*>();
    std::vector<QListWidget*> lists;
    // The lists are told apart by their order on the first page: categories come first, then the
    // commands of the chosen category.
    for (QListWidget* list : tabs->widget(0)->findChildren<QListWidget*>())
        lists.push_back(list);
    ASSERT_EQ(lists.size(), 2u);
    // Choosing row 1, "File", makes the dialog ask commandsOf(1), which fills the second list with
    // two commands.
    lists[0]->setCurrentRow(1);
    ASSERT_EQ(lists[1]->count(), 2);
    EXPECT_EQ(lists[1]->item(1)->text(), QString::fromUtf8("Café"));
    lists[1]->setCurrentRow(1);
    Button(dialog, "&Add")->click();

    auto* toolbars = dialog->findChild<QListWidget*>("toolbars");
    ASSERT_EQ(toolbars->count(), 2);
    EXPECT_EQ(toolbars->item(1)->checkState(), Qt::Unchecked);
    toolbars->item(1)->setCheckState(Qt::Checked);
    // Checking a box did not choose its row, so this click hands over 0 and not 71. After
    // setCurrentRow(1) the reset gets 71.
    Button(dialog, "&Delete")->click();
    toolbars->setCurrentRow(1);
    Button(dialog, "&Reset")->click();
    // Help passes on the index of the open tab, so the second page gives "help 1".
    tabs->setCurrentIndex(1);
    Button(dialog, "&Help")->click();
    EXPECT_EQ(heard, (std::vector<std::string>{"add 1 1 70", "show 71 1", "delete 0", "reset 71", "help 1"}))
        << "the first toolbar is the one to add to; none is chosen before a click";

    Button(dialog, "Close")->click();
    // The closed handler may run only after the click has returned, so the test keeps handling
    // events until it has been called.
    EXPECT_TRUE(WaitUntil([&] { return closed; })) << "the window goes once closed";
    EXPECT_EQ(ShownDialog(), nullptr);
}

} // namespace
