// The map's favourites: their file, their folder's items and the commands
// that show a favourite on the map.

#include "app/outbar/CGfxOutBarCtrl.h"

#include "app/search/CFormSearch.h"
#include "app/outbar/COutBarFolder.h"
#include "app/outbar/COutBarItem.h"
#include "app/outbar/favoritesfile.h"
#include "app/outbar/outbarfolders.h"

#include "platform/base/msgbox.h"
#include "platform/ui/framework/CCmdUI.h"
#include "platform/ui/framework/CSplitterWnd.h"

// Reads into a local array first, so a file that cannot be opened or is damaged leaves m_favorites
// and the folder's items as they were. Only the damaged case is reported; a map that has no
// favourites file yet opens silently.
void CGfxOutBarCtrl::LoadFavorites(const CString& path)
{
    CArray<CFavoriteRecord> records;
    CString reason;
    // Cleared before the read so that a damaged file of an earlier map has no say in how this one
    // is saved.
    m_bFavoritesFileDamaged = false;
    switch (ReadFavoritesFile(path, records, &reason)) {
    case FavoritesFileRead::cannotOpen: return;
    case FavoritesFileRead::damaged: {
        // SaveFavorites reads this flag to keep an empty list from replacing the damaged file.
        m_bFavoritesFileDamaged = true;
        const CString message = CString("The favourites file \"") + path + "\" cannot be read: " + reason +
                                ". The map opens without these favourites.";
        AfxMessageBox(message.GetString(), MB_ICONEXCLAMATION);
        return;
    }
    case FavoritesFileRead::read: break;
    }
    // Record i belongs to item i of the "Favorites" folder.
    m_favorites.Copy(records);
    // The records are already kept at this point, so a bar without the folder still saves them
    // later.
    if (!IsValidFolder(kFavoritesFolder))
        return;
    RemoveAllFolderItems(kFavoritesFolder);
    for (int i = 0; i < records.GetSize(); ++i) {
        // A record named "Mill" in district "North" shows as "Mill [North]".
        // RemoveFavoritesWithText compares this whole text, so its callers must build it the same
        // way.
        const CString text = records[i].m_strName + " [" + records[i].m_strDistrict + "]";
        InsertFolderItem(kFavoritesFolder, i, text.GetString(), 0, 0);
    }
}

// Ends the use of the loaded list: the records and the damage flag are dropped even when writing
// fails, so LoadFavorites must run before the next save.
void CGfxOutBarCtrl::SaveFavorites(const CString& path)
{
    CString reason;
    // A damaged file with no records in memory is left alone. Once a favourite has been added
    // after the failed load, the size is 1 and the file is written anew.
    if (!(m_bFavoritesFileDamaged && m_favorites.GetSize() == 0) && !WriteFavoritesFile(path, m_favorites, &reason))
        AfxMessageBox(reason + "\nThe favourites of this map were not saved.", MB_OK | MB_ICONEXCLAMATION);
    m_bFavoritesFileDamaged = false;
    m_favorites.RemoveAll();
}

void CGfxOutBarCtrl::RemoveFavoritesWithText(const CString& itemText)
{
    COutBarFolder* folder = Folder(kFavoritesFolder);
    if (!folder)
        return;
    // Runs from the end because deleting item i moves the later ones down; the indices still to be
    // visited stay right, and several items with the same text all go.
    for (int i = folder->GetItemCount() - 1; i >= 0; --i)
        if (folder->GetItem(i)->m_strLabel == itemText)
            DeleteItem(kFavoritesFolder, i);
    if (GetSafeHwnd())
        Invalidate();
}

void CGfxOutBarCtrl::OnUpdateFavoriteCommand(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_nCurrentFolder == kFavoritesFolder);
}

CFormSearch* CGfxOutBarCtrl::SearchForm() const
{
    auto* splitter = dynamic_cast<CSplitterWnd*>(GetParent());
    // Row 1, column 0 is the splitter's lower pane. Both casts give null when the bar or the form
    // stands elsewhere, so callers must test the result.
    return splitter ? dynamic_cast<CFormSearch*>(splitter->GetPane(1, 0)) : nullptr;
}

const CFavoriteRecord* CGfxOutBarCtrl::LastRightClickedFavorite()
{
    const int index = m_nLastRightClickIndex;
    // The stored index may be older than the present list, hence the range check. The pointer
    // leads into m_favorites and holds only until that array changes.
    return index >= 0 && index < m_favorites.GetSize() ? &m_favorites[index] : nullptr;
}

void CGfxOutBarCtrl::OnViewFavorite()
{
    if (!IsValidItem(m_nSelectedItem))
        return;
    const CFavoriteRecord* favorite = LastRightClickedFavorite();
    CFormSearch* form = SearchForm();
    if (favorite && form)
        form->LocateObject(static_cast<int>(favorite->m_dwLayerIndex), favorite->m_dwGraphicId);
}

void CGfxOutBarCtrl::OnFavoriteInformation()
{
    const CFavoriteRecord* favorite = LastRightClickedFavorite();
    CFormSearch* form = SearchForm();
    if (!favorite || !form)
        return;
    // Passes on just the layer index and the graphic id, with empty name and district. The record
    // lives on the stack, so its address is good only for the duration of the call.
    CFavoriteRecord record(favorite->m_dwLayerIndex, favorite->m_dwGraphicId, CString(), CString());
    form->ShowObjectInfo(&record);
}

void CGfxOutBarCtrl::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    if (IsValidItem(m_nSelectedItem) && m_nCurrentFolder == kFavoritesFolder) {
        // OnViewFavorite takes its record from the right-click index, so the double-clicked item
        // has to be put there first.
        m_nLastRightClickIndex = m_nSelectedItem;
        OnViewFavorite();
    }
    CWnd::OnLButtonDblClk(nFlags, point);
}
