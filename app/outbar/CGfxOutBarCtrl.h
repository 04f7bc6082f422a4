#pragma once

// The outlook bar: a column of folder captions with the current folder's
// content between them. The captions of the folders up to the current one
// stand at the top, those after it at the bottom, and the area between (the
// item area) shows either the folder's items (icon and label, scrolled with
// two small buttons) or the folder's child window. The search bar of every
// map window holds one, with the "Layer list" and "Favorites" folders; it
// also holds that map's favourites and attribute database.
//
// Once its map has opened, the bar opens the map's attribute database, lists
// its attribute tables in the "Layer list" (folder 0), and reads the map's
// configuration (".cfg") and favourites (".fvr"); the search bar writes both
// back when the map window closes. The map is the active map's when the
// database is opened, and the bar keeps to that map from then on, so the
// files it writes are always its own map's.
//
// The bar reports to its owner with WM_OUTBAR_NOTIFY (wParam the code):
//   OBN_ITEMCLICKED     lParam the item index               result ignored
//   OBN_LABELEDITED     lParam an OUTBAR_NOTIFY {index,text} non-zero accepts
//   OBN_CAPTIONEDITED   lParam an OUTBAR_NOTIFY {index,text} non-zero accepts
//   OBN_ITEMDRAGGED     lParam an OUTBAR_NOTIFY {folder,item} non-zero accepts
//   OBN_FOLDERSELECTED  lParam the folder index             result ignored
//
// Mouse interactions that hold the capture (pressing a caption or an item,
// dragging an item, holding a scroll button) run as a small state machine
// over the mouse, key, timer and capture messages, from the button press to
// its release or the loss of the capture.

#include "app/outbar/CFavoriteRecord.h"
#include "app/outbar/MapFavorites.h"
#include "platform/base/CArray.h"
#include "platform/gdi/framework/CFont.h"
#include "platform/gdi/framework/CPen.h"
#include "platform/ui/framework/CWnd.h"

#include <memory>
#include <vector>

class CBitmap;
class CCmdUI;
class CDaoDatabase;
class CImageList;
class COutBarFolder;
class CFormSearch;
class CTovrinDoc;

inline constexpr UINT WM_OUTBAR_NOTIFY = WM_USER + 1;

inline constexpr WPARAM OBN_ITEMCLICKED = 1;
inline constexpr WPARAM OBN_LABELEDITED = 2;
inline constexpr WPARAM OBN_CAPTIONEDITED = 3;
inline constexpr WPARAM OBN_ITEMDRAGGED = 4;
inline constexpr WPARAM OBN_FOLDERSELECTED = 5;

// What codes 2 to 4 tell the owner: index and text for an edited label or
// caption, folder and item for a dragged item. Lives only for the call.
struct OUTBAR_NOTIFY {
    LONG index;
    LPCSTR text;
    LONG folder;
    LONG item;
};

// Behaviour flags of the bar.
inline constexpr DWORD OBS_SMALLICONS = 0x001;
inline constexpr DWORD OBS_EDITCAPTIONS = 0x004;
inline constexpr DWORD OBS_EDITLABELS = 0x008;
inline constexpr DWORD OBS_DELETEFOLDERS = 0x010;
inline constexpr DWORD OBS_DELETEITEMS = 0x020;
inline constexpr DWORD OBS_RESERVED40 = 0x040; // passed by the search bar, read nowhere
inline constexpr DWORD OBS_DRAGITEMS = 0x080;
inline constexpr DWORD OBS_ANIMATE = 0x100;
inline constexpr DWORD OBS_FRAMESELECTION = 0x200;

// HitTest results.
inline constexpr int OBHT_NOTHING = -1;
inline constexpr int OBHT_CAPTION = 0;
inline constexpr int OBHT_ITEM = 1;
inline constexpr int OBHT_UPBUTTON = 2;
inline constexpr int OBHT_DOWNBUTTON = 3;

// Image-list kinds of SetImageList, GetImageList and SetFolderImageList.
inline constexpr int OBIL_SMALL = 1;
inline constexpr int OBIL_LARGE = 2;

// Commands of the bar's context menu.
inline constexpr UINT ID_OUTBAR_LARGEICON = 32797;
inline constexpr UINT ID_OUTBAR_SMALLICON = 32798;
inline constexpr UINT ID_OUTBAR_RENAME = 32799;
inline constexpr UINT ID_OUTBAR_DELETE = 32800;
inline constexpr UINT ID_FAVORITE_INFORMATION = 32801;
inline constexpr UINT ID_FAVORITE_VIEW = 32802;

// Cursors: over captions, while a dragged item can drop, while it cannot.
inline constexpr UINT IDC_OUTBAR_DRAGMOVE = 134;
inline constexpr UINT IDC_OUTBAR_NODROP = 135;
inline constexpr UINT IDC_OUTBAR_HAND = 136;
// The toolbar whose images the context menu shows.
inline constexpr UINT IDR_OUTBAR_MENUIMAGES = 128;

class CGfxOutBarCtrl : public CWnd, public MapFavorites {
    DECLARE_DYNAMIC(CGfxOutBarCtrl)
public:
    CGfxOutBarCtrl();
    ~CGfxOutBarCtrl() override;

    // Stores the flags and creates the bar as a child window.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, DWORD dwFlags);

    // ---- folders ----------------------------------------------------------------
    int AppendFolder(LPCSTR lpszName, DWORD dwData);
    int AppendChildFolder(LPCSTR lpszName, CWnd* pChild, DWORD dwData);
    void RemoveFolder(int nIndex);
    int GetFolderCount() const { return static_cast<int>(m_folders.size()); }
    int GetCurrentFolder() const { return m_nCurrentFolder; }
    void SelectFolder(int nIndex);
    // The child window of a folder (-1: the current one); NULL for an item
    // folder or when there is no such folder.
    CWnd* GetFolderChildWnd(int nFolder) const;
    void SetFolderText(int nFolder, LPCSTR lpszText);
    CString GetFolderText(int nFolder) const;
    DWORD GetFolderData(int nFolder) const;
    void SetFolderLargeIcons(int nFolder, BOOL bLarge);
    void SetFolderImageList(int nFolder, CImageList* pList, int nKind);

    // ---- items (a folder of -1 or out of range means the current folder) ----------
    // The index the item got; -1 when there is no folder to insert into.
    int InsertFolderItem(int nFolder, int nIndex, LPCSTR lpszText, int nImage, DWORD dwData);
    void RemoveFolderItem(int nIndex, int nFolder = -1);
    int GetFolderItemCount(int nFolder = -1) const;
    // Index -1 names the folder's selected item; empty for an invalid item.
    CString GetFolderItemText(int nIndex, int nFolder = -1) const;
    void SetFolderItemText(int nIndex, LPCSTR lpszText, int nFolder = -1);
    BOOL IsValidItem(int nIndex, int nFolder = -1) const;
    DWORD GetItemData(int nIndex, int nFolder = -1) const;
    void SetItemData(int nIndex, DWORD dwData, int nFolder = -1);
    int GetItemImage(int nIndex, int nFolder = -1) const;
    void SetItemImage(int nIndex, int nImage, int nFolder = -1);
    int GetFolderSelectedItem(int nFolder = -1) const;

    // ---- appearance ---------------------------------------------------------------
    CImageList* SetImageList(CImageList* pList, int nKind);
    CImageList* GetImageList(int nKind) const;
    BOOL IsSmallIconView() const { return (m_dwFlags & OBS_SMALLICONS) != 0; }
    void SetSmallIconView(BOOL bSmall);
    DWORD GetFlags() const { return m_dwFlags; }
    // Non-zero nSwpFlags repositions the window with them; 0 repaints it.
    void ModifyFlags(DWORD dwRemove, DWORD dwAdd, UINT nSwpFlags = 0);
    void SetAnimationTick(int nMilliseconds) { m_nAnimationTickCount = nMilliseconds; }
    // Below 1 stops the selection jiggle.
    void SetSelHighlightTimer(int nMilliseconds);

    // ---- state the owner reads and sets ------------------------------------------------
    // The selected item of the current folder (-1 none); the search bar
    // stores every clicked item here.
    int GetSelectedItem() const { return m_nSelectedItem; }
    void SetSelectedItem(int nIndex) { m_nSelectedItem = nIndex; }
    // The item shown framed (and jiggling), -1 none.
    int GetFramedItem() const { return m_nFramedItem; }
    void SetFramedItem(int nIndex);
    int GetFirstVisibleItem() const { return m_nFirstItem; }
    // What the last right click hit (an OBHT_ kind) and its index.
    int GetLastRightClickKind() const { return m_nLastRightClickKind; }
    int GetLastRightClickIndex() const { return m_nLastRightClickIndex; }
    void SetLastRightClick(int nKind, int nIndex);

    // The map's favourites: record i belongs to item i of folder 1.
    CArray<CFavoriteRecord>& GetFavorites() { return m_favorites; }
    // The map's attribute database; the bar owns it (closing and deleting
    // it when it goes) once it is handed over.
    CDaoDatabase* GetMapDatabase() const { return m_pDatabase; }
    void SetMapDatabase(CDaoDatabase* pDatabase);

    // Removes from folder 1 every item whose label is `itemText`, with its
    // favourite record, and repaints.
    void RemoveFavoritesWithText(const CString& itemText) override;

    // ---- the map: database, configuration and favourites ------------------------------
    // Opens the attribute database of the active map, lists its attribute
    // tables in folder 0 (system and hidden tables and "VEMORA_LINK_TABLE"
    // left out; the first row selected, each ticked when its layer shows),
    // reads the map's ".cfg" and ".fvr" and makes folder 0 current. Nothing
    // when the map-list file is missing; a database that cannot be opened
    // lists no table, and the files are read all the same.
    void OpenMapDatabase();
    // The map the bar belongs to since OpenMapDatabase; nullptr before.
    CTovrinDoc* GetMapDocument() const { return m_pMapDocument; }
    // The configuration values of the map from and into a ".cfg" file
    // (section "Configuration"); missing keys read as their defaults, a
    // missing media directory as the file's folder followed by "\MEDIA".
    // An unwritable file is not reported.
    void LoadConfiguration(const CString& path);
    void SaveConfiguration(const CString& path);
    // The favourites from a ".fvr" file into the favourites array and
    // folder 1. A missing file changes nothing; a file that does not hold
    // together is refused whole, with a message, and changes nothing.
    void LoadFavorites(const CString& path);
    // Writes the favourites array (through a replacing write, so a failure
    // leaves the old file whole; it is not reported), then empties it. A
    // file refused at loading is left as it is while no favourite has been
    // added, so closing the map does not put an empty list over it.
    void SaveFavorites(const CString& path);

    // ---- geometry (client coordinates) ------------------------------------------------
    // OBHT_ kind of what lies under the point; index gets the caption's or
    // item's index.
    int HitTest(const CPoint& point, int& index);
    void GetFolderRect(int nFolder, CRect& rect) const;
    // The area between the captions; the whole client area with no folder.
    void GetInsideRect(CRect& rect) const;
    CSize GetItemSize(int nFolder, int nIndex) const;
    void GetItemRect(int nFolder, int nIndex, CRect& rect) const;
    void GetIconRect(int nFolder, int nIndex, CRect& rect) const;
    void GetLabelRect(int nFolder, int nIndex, CRect& rect) const;
    // From the first visible item to the last whose rectangle ends within
    // the item area (first - 1 when none does).
    void GetVisibleRange(int nFolder, int& first, int& last) const;
    void GetUpButtonRect(CRect& rect) const;
    void GetDownButtonRect(CRect& rect) const;
    BOOL IsUpButtonShown() const { return m_bUpArrow; }
    BOOL IsDownButtonShown() const { return m_bDownArrow; }

    // ---- renaming in place (flags OBS_EDITCAPTIONS and OBS_EDITLABELS) -------------
    void StartFolderRename(int nFolder);
    // An item of the current folder.
    void StartItemRename(int nIndex);

    // The entries of the context menu for a right click on what HitTest
    // gave: command ids in order, 0 for a separator.
    std::vector<UINT> ContextMenuCommands(int nHit, int nIndex) const;

    // ---- colours and sizes ------------------------------------------------------------
    COLORREF m_crBackground;    // item area
    COLORREF m_crCaptionShadow;
    COLORREF m_crText;          // item labels
    COLORREF m_crFace;          // captions
    COLORREF m_crLight;
    COLORREF m_crHighlight;
    COLORREF m_crShadow;
    COLORREF m_crDarkShadow;
    static constexpr int kCaptionHeight = 22;
    static constexpr int kSmallIconLabelGap = 4;
    static constexpr int kLargeIconLabelGap = 3;
    static constexpr int kSmallItemExtra = 10;
    static constexpr int kLargeItemExtra = 8;
    static constexpr int kItemLeftMargin = 5;
    static constexpr int kItemTopMargin = 5;

    // Timers.
    static constexpr UINT_PTR kHoverTimer = 1;
    static constexpr UINT_PTR kScrollTimer = 2;
    static constexpr UINT_PTR kSelectionTimer = 3;
    static constexpr UINT_PTR kAnimationTimer = 4;
    static constexpr UINT kHoverPeriod = 100;
    static constexpr UINT kScrollPeriod = 300;

protected:
    // ---- painting -----------------------------------------------------------------------
    void PaintBar(CDC* pDC, const CRect& client);
    void DrawFolder(CDC* pDC, int nFolder, CRect rect, BOOL bPressed);
    void PaintItems(CDC* pDC, int nFolder, const CRect& inside);
    void DrawIcon(CDC* pDC, int nFolder, int nIndex, CPoint at);
    void DrawScrollButton(CDC* pDC, const CRect& rect, BOOL bUp, BOOL bPressed);
    // Hover feedback, drawn straight on the window.
    void HighlightFolder(int nFolder, BOOL bHot);
    void HighlightItem(int nIndex, BOOL bPressed, BOOL bHot);
    BOOL MayDrawHotFeedback() const;
    void ClearHotCaption();
    void ClearHotItem();
    void DrawDropMark(int nTarget, int nKind);
    void RemoveDropMark();
    CRect DropMarkRect(int nTarget, int nKind, int& y) const;
    void JiggleFramedItem();
    // Runs the selection timer while it has an item to jiggle.
    void UpdateSelectionTimer();
    BOOL HasItemToJiggle() const;
    void RepaintInside();
    // Removes every item of a folder at once, as RemoveFolderItem removes
    // one: the marks of selection stay as they are.
    void RemoveAllFolderItems(int nFolder);

    // ---- layout -------------------------------------------------------------------------
    struct ItemLayout {
        CRect item;
        CRect icon;
        CRect label;
    };
    // Every item of a folder laid out in one pass (one measuring DC).
    std::vector<ItemLayout> LayoutItems(int nFolder) const;
    void DrawItem(CDC* pDC, int nFolder, int nIndex, const ItemLayout& layout, CPoint offset);

    // ---- the map --------------------------------------------------------------------
    // The map the configuration goes to and comes from: the bar's own, else
    // the active map's.
    CTovrinDoc* ConfigurationDocument() const;
    void FillLayerList(CTovrinDoc* pDoc);
    // The search form in the pane below the bar; nullptr outside a search bar.
    CFormSearch* SearchForm() const;
    // The favourite of the last right click; nullptr when none is there.
    const CFavoriteRecord* LastRightClickedFavorite();

    // ---- model helpers ------------------------------------------------------------------
    BOOL IsValidFolder(int nFolder) const { return nFolder >= 0 && nFolder < GetFolderCount(); }
    COutBarFolder* Folder(int nFolder) const { return IsValidFolder(nFolder) ? m_folders[nFolder].get() : nullptr; }
    // The folder itself, or the current one for -1 or an index out of range.
    COutBarFolder* FolderOrCurrent(int nFolder) const;
    int FolderIndexOrCurrent(int nFolder) const;
    CImageList* IconList(int nFolder) const;
    CSize IconSize(int nFolder, int nIndex) const;
    CSize LabelSize(CDC* pMeasure, int nFolder, int nIndex, int nAreaWidth) const;
    void PlaceChildWindows();
    LRESULT NotifyOwner(WPARAM code, LPARAM lParam);
    void MoveDraggedItem(int nFrom, int nTo);
    // Removes an item (and in the "Favorites" folder its record); the marks
    // on the items follow as the delete command wants.
    void DeleteItem(int nFolder, int nIndex);

    // ---- interaction ----------------------------------------------------------------------
    enum class Mode { none, caption, item, scrollUp, scrollDown };
    void BeginCaptionPress(int nFolder);
    void BeginItemPress(int nIndex);
    void BeginScroll(BOOL bDown);
    void TrackCaption(CPoint point);
    void TrackItem(CPoint point);
    void TrackScroll(CPoint point);
    void ReleaseCaption(CPoint point);
    void ReleaseItem(CPoint point);
    void ReleaseScroll(CPoint point);
    void ItemClicked(int nIndex);
    // Scrolls one item in the loop's direction; FALSE when it cannot.
    BOOL ScrollOneItem(BOOL bDown);
    // Ends the running interaction: its feedback is taken back and the
    // capture released.
    void EndInteraction(BOOL bCaptureLost);
    BOOL IsBelowLastItem(CPoint point) const;

    // ---- animated folder switch ------------------------------------------------------------
    // The slide from one folder to the next is drawn frame by frame on the
    // animation timer; the model has switched already.
    std::unique_ptr<CBitmap> SnapshotBar();
    void StartFolderAnimation(int nFrom, int nTo, std::unique_ptr<CBitmap> oldImage);
    void AnimationStep();
    void FinishFolderAnimation();
    void PaintAnimationFrame(CDC* pDC, const CRect& client);

    // ---- message handlers ---------------------------------------------------------------
public:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnTimer(UINT_PTR nIDEvent);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnMouseMove(UINT nFlags, CPoint point);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnSize(UINT nType, int cx, int cy);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnCaptureChanged(CWnd* pWnd);
    void OnLargeIcon();
    void OnSmallIcon();
    void OnDeleteItem();
    void OnRename();
    // The rename edit closed with a new text (wParam its kind, lParam the edit).
    LRESULT OnLabelEditEnd(WPARAM wParam, LPARAM lParam);
    void OnUpdateLargeIcon(CCmdUI* pCmdUI);
    void OnUpdateSmallIcon(CCmdUI* pCmdUI);
    void OnUpdateDeleteItem(CCmdUI* pCmdUI);
    void OnUpdateRename(CCmdUI* pCmdUI);
    void OnUpdateFavoriteCommand(CCmdUI* pCmdUI);
    // The favourite of the last right click: located on the map, or its
    // information shown, through the search form below the bar.
    void OnViewFavorite();
    void OnFavoriteInformation();
    // A double click on the selected favourite views it.
    void OnLButtonDblClk(UINT nFlags, CPoint point);

protected:
    // ---- fields, in the bar's order ---------------------------------------------------
    CArray<CFavoriteRecord> m_favorites;
    // The last favourites file loaded was refused as damaged.
    bool m_bFavoritesFileDamaged = false;
    CDaoDatabase* m_pDatabase = nullptr;
    BOOL m_bUpArrow = FALSE;
    BOOL m_bDownArrow = FALSE;
    BOOL m_bUpPressed = FALSE;
    BOOL m_bDownPressed = FALSE;
    CRect m_rcUpArrow;
    CRect m_rcDownArrow;
    BOOL m_bLooping = FALSE;
    int m_nLastRightClickKind = OBHT_NOTHING;
    int m_nLastRightClickIndex = -1;
    int m_nAnimationTickCount = 10;
    int m_nFramedItem = -1;
    int m_nJiggle = 0;
    int m_nSelAnimTiming = 0;
    DWORD m_dwFlags = 0x3FC;
    std::vector<std::unique_ptr<COutBarFolder>> m_folders;
    int m_nHotFolder = -1;
    int m_nSecondFolder = -1;
    int m_nFirstItem = 0;
    int m_nHotItem = -1;
    BOOL m_bHotPressed = FALSE;
    int m_nDropTarget = -1;
    int m_nDropKind = -1;
    int m_nCurrentFolder = 1;
    CImageList* m_pLargeImageList = nullptr;
    CImageList* m_pSmallImageList = nullptr;
    HCURSOR m_hHandCursor = nullptr;
    HCURSOR m_hDragCursor = nullptr;
    HCURSOR m_hNoDragCursor = nullptr;
    CPen m_penBlack;
    CFont m_font;
    int m_nSelectedItem = -1;
    CTovrinDoc* m_pMapDocument = nullptr;

    // ---- the running interaction --------------------------------------------------------
    Mode m_mode = Mode::none;
    int m_nPressed = -1;         // the caption or item pressed
    BOOL m_bPressedLook = FALSE; // the pressed caption or item shows pressed
    BOOL m_bDragging = FALSE;

    // ---- the running folder animation ----------------------------------------------------
    int m_nAnimFrom = -1;
    int m_nAnimTo = -1;
    int m_nAnimOffset = 0;       // pixels still to slide
    std::unique_ptr<CBitmap> m_animOld;
    std::unique_ptr<CBitmap> m_animNew;

    DECLARE_MESSAGE_MAP()
};
