#pragma once

// The toolbar library's customization dialog, modeless over the main frame:
// its "Commands" page lists the commands by category (taken from the
// frame's menus, with "All Commands", and the buttons the program adds,
// such as a drop-down menu button) and adds the one chosen to a toolbar;
// its "Toolbars" page shows and hides the toolbars, makes, renames and
// deletes user-defined toolbars (when enabled) and resets a toolbar to its
// resource. While it is open the toolbars are in customize mode: their
// buttons are dragged to new places, to other toolbars or away (removed).
// "Help" asks the frame (BCGM_CUSTOMIZEHELP with the page number). The
// object is made with new and deletes itself when the dialog closes;
// deleted while the dialog is open, it closes the dialog. "New..." and
// "Rename..." ask for the name with the framework's modal dialog
// (ToolbarNameDialog), so the modal hook answers it as any other.
//
// Kept: what the program configures (ReplaceButton, AddButton,
// SetUserCategory, EnableUserDefinedToolbars) and what the pages do, as
// members the dialog's controls call (and tests call directly).
// Left out: the keyboard, menu, mouse and options pages, button images
// of the user's own, drag and drop from the dialog onto a toolbar (the
// "Add" button stands in for it).

#include "platform/base/CObject.h"
#include "platform/base/CString.h"
#include "platform/ui/winapi/uitypes.h"

#include <memory>
#include <vector>

class CBCGToolBar;
class CBCGToolbarButton;
class CFrameWnd;
class CustomizeDialogWindow;

class CBCGToolbarCustomize : public CObject {
    DECLARE_DYNAMIC(CBCGToolbarCustomize)
public:
    // With bAutoSetFromMenus the categories come from the frame's menus and
    // those of the document templates.
    explicit CBCGToolbarCustomize(CFrameWnd* pWndParentFrame, BOOL bAutoSetFromMenus = FALSE, UINT uiFlags = 0);
    ~CBCGToolbarCustomize() override;
    CBCGToolbarCustomize(const CBCGToolbarCustomize&) = delete;
    CBCGToolbarCustomize& operator=(const CBCGToolbarCustomize&) = delete;

    // Shows the dialog; customize mode lasts while it is open.
    virtual BOOL Create();

    // Adds a copy of the button to the category (made when missing), after
    // iInsertAfter (-1: at the end); the button joins "All Commands" too.
    void AddButton(LPCSTR lpszCategory, const CBCGToolbarButton& button, int iInsertAfter = -1);
    // Puts a copy of the button in place of every button with the command;
    // how many were replaced.
    int ReplaceButton(UINT uiOriginalCmd, const CBCGToolbarButton& button);
    // The commands of a menu (and its popups): under the popups' names, or
    // all under one category.
    void AddMenuCommands(HMENU hMenu, LPCSTR lpszCategory = nullptr);
    BOOL SetUserCategory(LPCSTR lpszCategory);
    LPCSTR GetUserCategory() const { return m_strUserCategory; }
    void EnableUserDefinedToolbars(BOOL bEnable = TRUE) { m_bUserDefinedToolbars = bEnable; }

    std::vector<CString> GetCategories() const;
    // The buttons of a category; empty for an unknown one.
    std::vector<const CBCGToolbarButton*> GetCategoryButtons(LPCSTR lpszCategory) const;
    // The frame's toolbars, as the "Toolbars" page lists them.
    std::vector<CBCGToolBar*> GetToolbars() const;

    // ---- What the pages do ---------------------------------------------------------
    BOOL AddCommandToToolbar(LPCSTR lpszCategory, int iButton, CBCGToolBar* pToolBar);
    CBCGToolBar* NewToolbar(LPCSTR lpszName);
    BOOL RenameToolbar(CBCGToolBar* pToolBar, LPCSTR lpszName);
    // "New..." and "Rename...": the name is asked first; nothing is made or
    // renamed when the question is cancelled or the name left empty.
    CBCGToolBar* AskNewToolbar();
    BOOL AskRenameToolbar(CBCGToolBar* pToolBar);
    BOOL DeleteToolbar(CBCGToolBar* pToolBar);
    BOOL ResetToolbar(CBCGToolBar* pToolBar);
    void ShowToolbar(CBCGToolBar* pToolBar, BOOL bShow);
    void ShowHelp(int iPage);
    void Close();

    // The dialog's window while it is open.
    CustomizeDialogWindow* GetDialog() const { return m_dialog; }

protected:
    struct Category {
        CString name;
        std::vector<std::unique_ptr<CBCGToolbarButton>> buttons;
    };
    Category& CategoryNamed(const CString& name);
    void BuildDialog();
    void FillToolbarList();
    // The texts the "Commands" page lists for the category at a row.
    std::vector<CString> CommandTexts(int iCategory) const;
    // "Add" on the "Commands" page.
    void AddChosenCommand(int iCategory, int iCommand, CBCGToolBar* pToolBar);

    CFrameWnd* m_pFrame;
    std::vector<Category> m_categories;
    CString m_strUserCategory;
    BOOL m_bUserDefinedToolbars = FALSE;
    CustomizeDialogWindow* m_dialog = nullptr;
};
