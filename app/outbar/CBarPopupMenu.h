#pragma once

// The outlook bar's context menu: a popup menu whose items draw themselves
// with the images of a toolbar's commands beside their texts. RemapMenu
// turns every item of a menu into an owner-drawn item with a record of its
// own (image, command, text); MeasureItem and DrawItem size and paint them.
// The menu lives for one context menu.

#include "platform/base/CRect.h"
#include "platform/base/CSize.h"
#include "platform/gdi/framework/CFont.h"
#include "platform/ui/framework/CImageList.h"
#include "platform/ui/framework/CMenu.h"

#include <cstddef>
#include <memory>
#include <vector>

class CWnd;

// Item record of an owner-drawn item; its address is the item's data, so
// records never move while the menu exists.
//
//   OFFSET SIZE DESCRIPTION
//   0      4    image index (-1 none)
//   4      4    command id; -3 separator, -4 title of a first-level submenu,
//               -2 title of a deeper one
//   8      128  text, zero-terminated (at most 127 characters)
#pragma pack(push, 1)
struct BARMENU_ITEM {
    LONG nImage;
    LONG nCommand;
    char szText[128];
};
#pragma pack(pop)
static_assert(sizeof(BARMENU_ITEM) == 136);
static_assert(offsetof(BARMENU_ITEM, szText) == 8);

// Which image a command shows.
struct BARMENU_COMMAND_IMAGE {
    DWORD nImage;
    DWORD nCommand; // 16 bits used
};

inline constexpr LONG BARMENU_SEPARATOR = -3;
inline constexpr LONG BARMENU_TITLE = -4;
inline constexpr LONG BARMENU_SUBTITLE = -2;

class CBarPopupMenu : public CMenu {
public:
    CBarPopupMenu();
    ~CBarPopupMenu() override;

    // The images of a toolbar resource and the commands of its buttons;
    // FALSE (and nothing changed) when the resource is missing.
    BOOL LoadToolBarResource(UINT nToolBarID);
    // The same, added after the images and commands there already are.
    BOOL AddToolBarResource(UINT nToolBarID);
    void AddCommandImage(int nImage, UINT nCommand);
    // -1 when the command has no image.
    int FindCommandImage(UINT nCommand) const;
    // Makes every item of the menu (and of its submenus) owner-drawn, from
    // the last to the first; owner-drawn and bitmap items stay as they are.
    void RemapMenu(CMenu* pMenu);
    BARMENU_ITEM* AddItemRecord(LPCSTR lpszText, LONG nCommand);
    // Runs the owner's update handlers for every command item; an item
    // whose command has no update handler is disabled.
    void EnableMenuItems(CMenu* pMenu, CWnd* pOwner);
    void CreateBoldFont();

    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    int GetItemRecordCount() const { return static_cast<int>(m_items.size()); }
    const BARMENU_ITEM* GetItemRecord(int nIndex) const { return m_items[nIndex].get(); }
    CSize GetImageSize() const { return m_szImage; }
    CImageList& GetImageList() { return m_imageList; }

    // The colours, in order: menu text, highlight text, face, menu,
    // highlight, 3-D highlight, 3-D shadow, grey text, face, 3-D highlight,
    // 3-D shadow.
    enum Colour { crMenuText, crHighlightText, crFace, crMenu, crHighlight, cr3dHighlight, cr3dShadow, crGrayText,
                  crFace2, cr3dHighlight2, cr3dShadow2, kColours };

protected:
    BOOL ReadToolBar(UINT nToolBarID, BOOL bAppend);
    void RemapLevel(CMenu* pMenu, int nDepth);
    void EnableLevel(CMenu* pMenu, CWnd* pOwner);
    CSize TextSize(LPCSTR lpszText, BOOL bBold) const;
    // The square at the left of an item that holds its image.
    int ImageBoxWidth(int nItemHeight) const;
    void DrawCheck(CDC* pDC, const CRect& box, COLORREF color);
    void DrawItemText(CDC* pDC, const BARMENU_ITEM* pRecord, CRect rect, UINT state);

    CFont m_fontBold;
    CFont* m_pCustomFont = nullptr;
    CFont m_fontMenu;
    CSize m_szImage;
    CImageList m_imageList;
    CImageList m_imageList2;
    COLORREF m_colours[kColours];
    std::vector<std::unique_ptr<BARMENU_ITEM>> m_items;
    std::vector<BARMENU_COMMAND_IMAGE> m_commandImages;
};
