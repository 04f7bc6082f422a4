#pragma once

// The window of the toolbar library's customization dialog, modeless over
// its frame: a "Commands" page (the categories, the commands of the one
// chosen, the toolbar to add to and "Add"), a "Toolbars" page (each toolbar
// with a check box that shows it, "New...", "Rename...", "Delete" and
// "Reset"), and "Help" and "Close" below them. The window only shows; what
// its controls do is its owner's, told through the handlers with the rows
// the user chose; "New..." and "Rename..." leave asking for the name to the
// owner too.

#include "platform/base/CString.h"
#include "platform/ui/winapi/uitypes.h"

#include <functional>
#include <vector>

// The dialog on the screen; it deletes itself when it closes.
class CustomizeDialogWindow;

// A row of the "Toolbars" page (and of the list of toolbars to add to).
struct CustomizeDialogToolbar {
    CString title;
    BOOL visible = FALSE;
    DWORD_PTR data = 0; // the owner's, given back to the handlers
};

// Toolbars are given as the data of their rows, 0 when none is chosen.
struct CustomizeDialogHandlers {
    // The command texts the "Commands" page lists for a category's row.
    std::function<std::vector<CString>(int category)> commandsOf;
    // "Add": the command's row (-1 for none) of the category's row.
    std::function<void(int category, int command, DWORD_PTR toolbar)> addCommand;
    // A toolbar's check box.
    std::function<void(DWORD_PTR toolbar, BOOL show)> showToolbar;
    std::function<void()> newToolbar;
    std::function<void(DWORD_PTR toolbar)> renameToolbar;
    std::function<void(DWORD_PTR toolbar)> deleteToolbar;
    std::function<void(DWORD_PTR toolbar)> resetToolbar;
    // "Help", with the number of the page shown.
    std::function<void(int page)> help;
    // The window has closed and is gone.
    std::function<void()> closed;
};

// Makes the dialog, hidden, over the parent window (or over none), with the
// categories' names listed; "New..." is enabled with bUserToolbars.
CustomizeDialogWindow* CreateCustomizeDialog(HWND hWndParent, const std::vector<CString>& categories,
                                             BOOL bUserToolbars, CustomizeDialogHandlers handlers);
void ShowCustomizeDialog(CustomizeDialogWindow* dialog);
// Lists these toolbars on the "Toolbars" page and as the ones to add to.
void SetCustomizeDialogToolbars(CustomizeDialogWindow* dialog, const std::vector<CustomizeDialogToolbar>& toolbars);
// Closes it as its "Close" button does.
void CloseCustomizeDialog(CustomizeDialogWindow* dialog);
// Closes it without calling any handler again, for an owner that goes away
// while its dialog is open.
void ReleaseCustomizeDialog(CustomizeDialogWindow* dialog);
