/*
 * Swaps a menu's recent-file placeholder for one item per listed file while the menu is being
 * updated, and puts the placeholder's own text back, greyed, when the list is empty. The text is
 * kept per list between calls, because the item that carried it is deleted. The update object's
 * index, id and item count are moved along to match the items inserted.
 */
#include "platform/ui/framework/recentfilemenu.h"

#include "platform/base/CRecentFileList.h"
#include "platform/ui/framework/CCmdUI.h"
#include "platform/ui/framework/CMenu.h"

#include <filesystem>
#include <map>
#include <string>

namespace {

// The placeholder's own text, remembered the first time the files replace it.
std::map<const CRecentFileList*, CString>& OriginalTexts()
{
    static std::map<const CRecentFileList*, CString> texts;
    return texts;
}

// '&' in a file name is shown, not taken as a mnemonic.
CString DoubledAmpersands(const CString& name)
{
    // "R&D.txt" becomes "R&&D.txt", which a menu shows as "R&D.txt".
    CString out;
    for (int i = 0; i < name.GetLength(); ++i) {
        out += name[i];
        if (name[i] == '&')
            out += '&';
    }
    return out;
}

} // namespace

void UpdateRecentFileMenu(CRecentFileList& list, CCmdUI* pCmdUI)
{
    // The first call for a list creates an empty string here, which means the text is not
    // remembered yet.
    CString& original = OriginalTexts()[&list];
    if (list.GetSize() == 0 || list[0].IsEmpty()) {
        if (!original.IsEmpty())
            pCmdUI->SetText(original);
        pCmdUI->Enable(FALSE);
        return;
    }
    CMenu* menu = pCmdUI->m_pMenu;
    if (!menu)
        return;
    if (original.IsEmpty())
        menu->GetMenuString(pCmdUI->m_nID, original, MF_BYCOMMAND);
    // The items of the last opening have consecutive ids from the placeholder's on, so they go
    // before new ones are inserted.
    for (int i = 0; i < list.GetSize(); ++i)
        menu->DeleteMenu(pCmdUI->m_nID + static_cast<UINT>(i), MF_BYCOMMAND);

    // With the error code a failed lookup gives an empty folder instead of an exception.
    std::error_code error;
    std::string folder = std::filesystem::current_path(error).string();
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    int inserted = 0;
    for (int i = 0; i < list.GetSize(); ++i) {
        CString name;
        if (!list.GetDisplayName(name, i, folder.c_str(), static_cast<int>(folder.size())))
            break;
        CString text;
        // Mnemonics are one digit: with m_nStart 0 the first file gets 1 and the tenth gets 0.
        text.Format("&%d ", static_cast<int>((static_cast<UINT>(i) + 1 + list.m_nStart) % 10));
        text += DoubledAmpersands(name);
        menu->InsertMenu(pCmdUI->m_nIndex++, MF_STRING | MF_BYPOSITION, pCmdUI->m_nID++, text);
        ++inserted;
    }
    // Three files inserted at index 5 take 5 to 7; the index runs on to 8 and returns to 7.
    if (inserted > 0)
        --pCmdUI->m_nIndex; // the last item added
    pCmdUI->m_nIndexMax = menu->GetMenuItemCount();
    pCmdUI->m_bEnableChanged = TRUE; // the files' items are enabled
}
