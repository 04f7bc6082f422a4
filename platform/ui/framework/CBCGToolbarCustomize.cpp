/*
 * Collects copies of command buttons into named categories and carries out what the customization
 * dialog asks for on the toolbars. The categories are filled first, from menus or button by
 * button; Create then builds the dialog from them, switches customize mode on and shows it. The
 * dialog works back through handlers that hold this object, naming categories and commands by row
 * and toolbars by address. Making, renaming or deleting a toolbar refills its list. When the
 * dialog closes, the object deletes itself, and its destructor ends customize mode.
 */
#include "platform/ui/framework/CBCGToolbarCustomize.h"

#include "platform/ui/framework/CBCGMDIFrameWnd.h"
#include "platform/ui/framework/CBCGMenuBar.h"
#include "platform/ui/framework/CBCGToolBar.h"
#include "platform/ui/framework/CBCGToolbarButton.h"
#include "platform/ui/framework/CMultiDocTemplate.h"
#include "platform/ui/framework/CWinApp.h"
#include "platform/ui/framework/ToolbarNameDialog.h"
#include "platform/ui/framework/bcgmessages.h"
#include "platform/ui/winapi/customizedialog.h"
#include "platform/ui/winapi/deferredcalls.h"
#include "platform/ui/winapi/menudata.h"
#include "platform/ui/winapi/windowapi.h"

IMPLEMENT_DYNAMIC(CBCGToolbarCustomize, CObject)

namespace {

constexpr const char* kAllCommands = "All Commands";

// "&Open Map...\tCtrl+O" becomes "&Open Map...".
CString WithoutKeys(const CString& text)
{
    int tab = text.Find('\t');
    return tab >= 0 ? text.Left(tab) : text;
}

// A single ampersand is dropped and a doubled one gives one: "Save &As" becomes "Save As", "R&&D"
// becomes "R&D".
CString WithoutMnemonic(const CString& text)
{
    CString out;
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] == '&') {
            if (i + 1 < text.GetLength() && text[i + 1] == '&')
                out += text[++i];
            continue;
        }
        out += text[i];
    }
    return out;
}

// The toolbar a row of the dialog stands for.
CBCGToolBar* ToolbarOf(DWORD_PTR data)
{
    return reinterpret_cast<CBCGToolBar*>(data);
}

} // namespace

CBCGToolbarCustomize::CBCGToolbarCustomize(CFrameWnd* pWndParentFrame, BOOL bAutoSetFromMenus, UINT)
    : m_pFrame(pWndParentFrame)
{
    // Made first, so it heads the category list even when no menus are read.
    CategoryNamed(kAllCommands);
    if (!bAutoSetFromMenus)
        return;
    if (pWndParentFrame)
        AddMenuCommands(pWndParentFrame->m_hMenuDefault);
    // Commands that the frame's menu and several templates share are still listed once, as
    // AddButton skips those already there.
    if (CWinApp* app = AfxGetApp()) {
        POSITION pos = app->GetFirstDocTemplatePosition();
        while (pos)
            if (CDocTemplate* docTemplate = app->GetNextDocTemplate(pos);
                docTemplate && docTemplate->IsKindOf(RUNTIME_CLASS(CMultiDocTemplate)))
                AddMenuCommands(static_cast<CMultiDocTemplate*>(docTemplate)->m_hMenuShared);
    }
}

CBCGToolbarCustomize::~CBCGToolbarCustomize()
{
    // Deleted while its dialog is open: the dialog goes too and calls back no more.
    if (m_dialog)
        ::ReleaseCustomizeDialog(m_dialog);
    // The mode belongs to the toolbar class, not to this object, so it must be switched off here
    // or it would outlast the dialog.
    CBCGToolBar::SetCustomizeMode(FALSE);
}

// Finds the category or appends a new one. The reference is good only until the next category is
// made, as growing the vector may move them. Categories are not removed or reordered, so a row
// number in the dialog keeps its meaning.
CBCGToolbarCustomize::Category& CBCGToolbarCustomize::CategoryNamed(const CString& name)
{
    for (Category& category : m_categories)
        if (category.name == name)
            return category;
    m_categories.push_back(Category{name, {}});
    return m_categories.back();
}

void CBCGToolbarCustomize::AddButton(LPCSTR lpszCategory, const CBCGToolbarButton& button, int iInsertAfter)
{
    CString name = lpszCategory ? lpszCategory : kAllCommands;
    auto add = [&button](Category& category, int after) {
        // A command is listed once in a category.
        for (const auto& b : category.buttons)
            if (!b->IsSeparator() && b->m_nID == button.m_nID && b->GetKind() == button.GetKind())
                return;
        // With three buttons, after 0 inserts at index 1 and after 1 at index 2; a negative value,
        // or 3 and above, goes to the end.
        auto it = after < 0 || after >= static_cast<int>(category.buttons.size())
                      ? category.buttons.end()
                      : category.buttons.begin() + after + 1;
        category.buttons.insert(it, std::unique_ptr<CBCGToolbarButton>(button.Clone()));
    };
    add(CategoryNamed(name), iInsertAfter);
    if (name != kAllCommands)
        add(CategoryNamed(kAllCommands), -1);
}

int CBCGToolbarCustomize::ReplaceButton(UINT uiOriginalCmd, const CBCGToolbarButton& button)
{
    int replaced = 0;
    for (Category& category : m_categories)
        for (auto& b : category.buttons)
            if (!b->IsSeparator() && b->m_nID == uiOriginalCmd) {
                // Each place gets a clone of its own. The old button is deleted, so a pointer to
                // it from GetCategoryButtons no longer holds.
                b.reset(button.Clone());
                ++replaced;
            }
    return replaced;
}

void CBCGToolbarCustomize::AddMenuCommands(HMENU hMenu, LPCSTR lpszCategory)
{
    HMENU__* menu = menudata::Lookup(hMenu);
    if (!menu)
        return;
    for (const MenuItemData& item : menu->items) {
        if (item.type & MF_SEPARATOR)
            continue;
        if (item.popup) {
            // The outermost popup names the category: "&File" gives "File", and popups nested in
            // it are passed that name, so their commands land in "File" too.
            CString category = lpszCategory ? CString(lpszCategory) : WithoutMnemonic(WithoutKeys(item.text));
            AddMenuCommands(item.popup, category);
            continue;
        }
        // The recent files and other commands of the framework's own ranges
        // are no buttons.
        if (item.id == 0 || item.id >= 0xF000 || (item.id >= ID_FILE_MRU_FILE1 && item.id <= ID_FILE_MRU_FILE16))
            continue;
        CBCGToolbarButton button(item.id, CBCGToolBar::GetDefaultImage(item.id), WithoutKeys(item.text));
        AddButton(lpszCategory ? lpszCategory : kAllCommands, button);
    }
}

// Only a category that exists already is accepted; otherwise the former choice stays.
BOOL CBCGToolbarCustomize::SetUserCategory(LPCSTR lpszCategory)
{
    CString name = lpszCategory ? lpszCategory : "";
    for (const Category& category : m_categories)
        if (category.name == name) {
            m_strUserCategory = name;
            return TRUE;
        }
    return FALSE;
}

std::vector<CString> CBCGToolbarCustomize::GetCategories() const
{
    std::vector<CString> names;
    for (const Category& category : m_categories)
        names.push_back(category.name);
    return names;
}

// The categories keep ownership of the buttons. The order is that of the rows CommandTexts gives,
// so a row number serves as an index here.
std::vector<const CBCGToolbarButton*> CBCGToolbarCustomize::GetCategoryButtons(LPCSTR lpszCategory) const
{
    std::vector<const CBCGToolbarButton*> buttons;
    for (const Category& category : m_categories)
        if (category.name == (lpszCategory ? lpszCategory : ""))
            for (const auto& b : category.buttons)
                buttons.push_back(b.get());
    return buttons;
}

std::vector<CBCGToolBar*> CBCGToolbarCustomize::GetToolbars() const
{
    std::vector<CBCGToolBar*> bars;
    // Bars of other frames, bars without a window and the menu bar are left out, so the page does
    // not offer to hide the menu bar.
    for (CBCGToolBar* bar : CBCGToolBar::GetAllToolbars())
        if (bar->GetDockingFrame() == m_pFrame && ::IsWindow(bar->m_hWnd) && !bar->IsKindOf(RUNTIME_CLASS(CBCGMenuBar)))
            bars.push_back(bar);
    return bars;
}

// ---- What the pages do ------------------------------------------------------------

BOOL CBCGToolbarCustomize::AddCommandToToolbar(LPCSTR lpszCategory, int iButton, CBCGToolBar* pToolBar)
{
    std::vector<const CBCGToolbarButton*> buttons = GetCategoryButtons(lpszCategory);
    if (!pToolBar || iButton < 0 || iButton >= static_cast<int>(buttons.size()))
        return FALSE;
    // The toolbar takes a copy, so the listed button stays and can be added again.
    pToolBar->InsertButton(*buttons[static_cast<std::size_t>(iButton)]);
    pToolBar->AdjustLayout();
    return TRUE;
}

CBCGToolBar* CBCGToolbarCustomize::NewToolbar(LPCSTR lpszName)
{
    // CreateNewToolBar is reached through the MDI frame class, so the kind check must come before
    // the cast.
    if (!m_bUserDefinedToolbars || !m_pFrame || !m_pFrame->IsKindOf(RUNTIME_CLASS(CBCGMDIFrameWnd)))
        return nullptr;
    CBCGToolBar* bar = static_cast<CBCGMDIFrameWnd*>(m_pFrame)->CreateNewToolBar(lpszName);
    FillToolbarList();
    return bar;
}

BOOL CBCGToolbarCustomize::RenameToolbar(CBCGToolBar* pToolBar, LPCSTR lpszName)
{
    if (!pToolBar || !pToolBar->IsUserDefined() || !lpszName || !*lpszName)
        return FALSE;
    pToolBar->SetWindowText(lpszName);
    // The rows carry the titles read when the list was filled, so it is filled again.
    FillToolbarList();
    return TRUE;
}

BOOL CBCGToolbarCustomize::DeleteToolbar(CBCGToolBar* pToolBar)
{
    if (!pToolBar || !pToolBar->IsUserDefined() || !m_pFrame->IsKindOf(RUNTIME_CLASS(CBCGMDIFrameWnd)))
        return FALSE;
    BOOL deleted = static_cast<CBCGMDIFrameWnd*>(m_pFrame)->DeleteToolBar(pToolBar);
    // The rows carry toolbar addresses, so the list is refilled before returning and does not keep
    // the deleted one.
    FillToolbarList();
    return deleted;
}

BOOL CBCGToolbarCustomize::ResetToolbar(CBCGToolBar* pToolBar)
{
    return pToolBar && pToolBar->RestoreOriginalstate();
}

void CBCGToolbarCustomize::ShowToolbar(CBCGToolBar* pToolBar, BOOL bShow)
{
    if (pToolBar && m_pFrame)
        m_pFrame->ShowControlBar(pToolBar, bShow, FALSE);
}

CBCGToolBar* CBCGToolbarCustomize::AskNewToolbar()
{
    ToolbarNameDialog dialog("New Toolbar", "", m_pFrame);
    if (dialog.DoModal() != IDOK || dialog.m_strName.IsEmpty())
        return nullptr;
    return NewToolbar(dialog.m_strName);
}

BOOL CBCGToolbarCustomize::AskRenameToolbar(CBCGToolBar* pToolBar)
{
    // Checked before asking, so no name is asked for a toolbar that cannot be renamed.
    // RenameToolbar also refuses an empty name.
    if (!pToolBar || !pToolBar->IsUserDefined())
        return FALSE;
    CString title;
    pToolBar->GetWindowText(title);
    ToolbarNameDialog dialog("Rename Toolbar", title, m_pFrame);
    return dialog.DoModal() == IDOK && RenameToolbar(pToolBar, dialog.m_strName);
}

void CBCGToolbarCustomize::ShowHelp(int iPage)
{
    if (m_pFrame && ::IsWindow(m_pFrame->m_hWnd))
        m_pFrame->SendMessage(BCGM_CUSTOMIZEHELP, static_cast<WPARAM>(iPage), reinterpret_cast<LPARAM>(this));
}

void CBCGToolbarCustomize::Close()
{
    // With the dialog open, the deletion comes from its closed handler; without one, it is done
    // here. Either way the caller must not use the object afterwards.
    if (m_dialog)
        ::CloseCustomizeDialog(m_dialog);
    else
        delete this;
}

// ---- The dialog ------------------------------------------------------------------------

BOOL CBCGToolbarCustomize::Create()
{
    if (m_dialog)
        return FALSE;
    BuildDialog();
    // Stays on until the destructor runs.
    CBCGToolBar::SetCustomizeMode(TRUE);
    ::ShowCustomizeDialog(m_dialog);
    return TRUE;
}

void CBCGToolbarCustomize::FillToolbarList()
{
    // Without a dialog there is nothing to refill, which lets the toolbar methods work before
    // Create too.
    if (!m_dialog)
        return;
    std::vector<CustomizeDialogToolbar> rows;
    for (CBCGToolBar* bar : GetToolbars()) {
        CString title;
        bar->GetWindowText(title);
        rows.push_back({title, bar->IsVisible(), reinterpret_cast<DWORD_PTR>(bar)});
    }
    ::SetCustomizeDialogToolbars(m_dialog, rows);
}

std::vector<CString> CBCGToolbarCustomize::CommandTexts(int iCategory) const
{
    std::vector<CString> texts;
    if (iCategory < 0 || iCategory >= static_cast<int>(m_categories.size()))
        return texts;
    // Each button gives one text, separators included, so the row numbers match the indexes
    // AddCommandToToolbar takes.
    for (const auto& b : m_categories[static_cast<std::size_t>(iCategory)].buttons)
        texts.push_back(WithoutMnemonic(b->m_strText));
    return texts;
}

void CBCGToolbarCustomize::AddChosenCommand(int iCategory, int iCommand, CBCGToolBar* pToolBar)
{
    if (iCategory < 0 || iCategory >= static_cast<int>(m_categories.size()))
        return;
    AddCommandToToolbar(m_categories[static_cast<std::size_t>(iCategory)].name, iCommand, pToolBar);
}

void CBCGToolbarCustomize::BuildDialog()
{
    // The handlers hold a bare pointer to this object, so it must not go before the dialog does;
    // the destructor releases an open dialog for that reason.
    CustomizeDialogHandlers handlers;
    handlers.commandsOf = [this](int category) { return CommandTexts(category); };
    handlers.addCommand = [this](int category, int command, DWORD_PTR toolbar) {
        AddChosenCommand(category, command, ToolbarOf(toolbar));
    };
    handlers.showToolbar = [this](DWORD_PTR toolbar, BOOL show) { ShowToolbar(ToolbarOf(toolbar), show); };
    handlers.newToolbar = [this] { AskNewToolbar(); };
    handlers.renameToolbar = [this](DWORD_PTR toolbar) { AskRenameToolbar(ToolbarOf(toolbar)); };
    handlers.deleteToolbar = [this](DWORD_PTR toolbar) { DeleteToolbar(ToolbarOf(toolbar)); };
    handlers.resetToolbar = [this](DWORD_PTR toolbar) { ResetToolbar(ToolbarOf(toolbar)); };
    handlers.help = [this](int page) { ShowHelp(page); };
    handlers.closed = [this] {
        // Cleared first, so the destructor does not release a dialog that is already closing. The
        // delete is deferred because the dialog is still in the middle of this call.
        m_dialog = nullptr;
        DeferCall([this] { delete this; });
    };
    // The category names and the user-defined setting are handed over once, here, so both must be
    // set before Create to show in the dialog.
    m_dialog = ::CreateCustomizeDialog(m_pFrame ? m_pFrame->m_hWnd : nullptr, GetCategories(), m_bUserDefinedToolbars,
                                       std::move(handlers));
    FillToolbarList();
}
