#pragma once

// The toolbar of the toolbar library (BCGControlBar): a docking control bar
// of buttons (CBCGToolbarButton and the menu and combo buttons) loaded from
// a toolbar resource, with the library's flat look: a button rises under
// the pointer, sinks while pressed or checked, and shows its command's
// state, brought up to date at idle time through the frame's command route.
// A click sends the button's command to the frame (WM_COMMAND); drop-down
// buttons show their menu or list below themselves. With tool tips
// (CBRS_TOOLTIPS) the pointer shows the command's tip, the text after the
// '\n' of its string resource; with fly-by help (CBRS_FLYBY) the frame's
// status bar shows the text before it. A right click asks the frame for the
// toolbar menu (BCGM_TOOLBARMENU).
//
// Customizing: while the customization dialog is open (customize mode), or
// with Alt held when quick customization is on, dragging a button moves it
// within its toolbar or to another toolbar (Ctrl copies it), and dropping
// it away from every toolbar removes it. Resetting a toolbar loads its
// resource again and tells the frame (BCGM_RESETTOOLBAR with the resource id).
//
// Saved state (LoadState, SaveState), in the settings store under
// "<profile>\BCGToolBar-<index>": "Buttons" (binary: a u32 count, then each
// button's kind byte and its saved form, see CBCGToolbarButton), "ResID"
// (the toolbar resource) and the bar's place (barstate.h). The library's
// parameters (LoadParameters, SaveParameters) stand under
// "<profile>\BCGToolbarParameters": "Tooltips", "ShortcutKeys".
//
// Kept: what the program does with its toolbars: Create, LoadToolBar,
// buttons by index or command, InsertButton, InsertSeparator,
// RemoveButton, button texts, the idle updates, docking and floating,
// states, parameters, quick customization, reset.
// Left out: large icons, menu animations, the buttons' customization menu,
// wrapping rows of buttons in a floating toolbar, user-drawn images.

#include "platform/ui/framework/CBCGToolbarButton.h"
#include "platform/ui/framework/CControlBar.h"

#include <memory>
#include <vector>

class CBCGToolBarImages;
class CBCGToolbarComboBoxButton;
class CBCGToolbarMenuButton;

// The library's default toolbar style: a visible child docked at the top
// with a bottom border and a gripper, hidden while an object is edited in place.
inline constexpr DWORD dwDefaultToolbarStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_HIDE_INPLACE;

class CBCGToolBar : public CControlBar {
    DECLARE_DYNCREATE(CBCGToolBar)
public:
    CBCGToolBar();
    ~CBCGToolBar() override;

    virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle = dwDefaultToolbarStyle, UINT nID = AFX_IDW_TOOLBAR);
    // Buttons from the resource (its bitmap's images join the shared
    // images); FALSE when the resource or its bitmap is missing.
    virtual BOOL LoadToolBar(UINT uiResID);

    int GetCount() const { return static_cast<int>(m_buttons.size()); }
    CBCGToolbarButton* GetButton(int iIndex) const;
    // The index of the first button with the command, or -1.
    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    void GetItemRect(int nIndex, LPRECT lpRect) const;
    // Inserts a copy of the button before iInsertAt (-1 or past the end:
    // at the end); its index, or -1.
    int InsertButton(const CBCGToolbarButton& button, int iInsertAt = -1);
    int InsertSeparator(int iInsertAt = -1);
    BOOL RemoveButton(int iIndex);
    void RemoveAllButtons();

    BOOL SetButtonText(int nIndex, LPCSTR lpszText);
    CString GetButtonText(int nIndex) const;
    void GetButtonText(int nIndex, CString& rString) const;
    // Sets the text and whether the text and the image show.
    void SetToolBarBtnText(UINT nBtnIndex, LPCSTR lpszText = nullptr, BOOL bShowText = TRUE, BOOL bShowImage = TRUE);

    // Lays the buttons out again and the frame with them.
    void AdjustLayout();
    UINT GetResourceID() const { return m_uiOriginalResID; }
    // Loads the toolbar's resource again and tells the frame.
    BOOL RestoreOriginalstate();
    BOOL IsUserDefined() const { return m_bUserDefined; }

    virtual BOOL LoadState(LPCSTR lpszProfileName, int nIndex = -1, UINT uiID = static_cast<UINT>(-1));
    virtual BOOL SaveState(LPCSTR lpszProfileName, int nIndex = -1, UINT uiID = static_cast<UINT>(-1));

    // ---- The library as a whole ---------------------------------------------------
    static CBCGToolBarImages& GetImages();
    // The image of a command in the shared images; -1 when it has none.
    static int GetDefaultImage(UINT uiID);
    static const std::vector<CBCGToolBar*>& GetAllToolbars();
    static BOOL LoadParameters(LPCSTR lpszProfileName);
    static BOOL SaveParameters(LPCSTR lpszProfileName);
    static void EnableQuickCustomization(BOOL bEnable = TRUE);
    static BOOL IsQuickCustomization();
    static void SetCustomizeMode(BOOL bSet);
    static BOOL IsCustomizeMode();
    static void SetShowTooltips(BOOL bShow);
    static BOOL GetShowTooltips();

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    CSize CalcDynamicLayout(int nLength, DWORD nMode) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    void DoPaint(CDC* pDC) override;

    // The tool tip of a button: the text after the '\n' of its command's
    // string resource (or the button's text), with the command's keys in
    // brackets while the library shows them ("Open Map (Ctrl+O)").
    CString GetTipText(int iIndex) const;

    // The button under a client point (separators included); -1 for none.
    int HitTest(CPoint point) const;
    // Sends a command to the frame as a click of a button would.
    void SendButtonCommand(UINT nID);
    // What a drop-down button's click does: its command, then its menu or
    // its list below it.
    void DropDownButtonMenu(CBCGToolbarMenuButton* pButton);
    void DropDownComboList(CBCGToolbarComboBoxButton* pButton);

    // Set for the toolbars the user made (CBCGMDIFrameWnd::CreateNewToolBar).
    BOOL m_bUserDefined = FALSE;

protected:
    // Lays the buttons out from the inside rectangle's corner; the size the
    // buttons take.
    CSize LayoutButtons(BOOL bHorz) const;
    CRect ButtonScreenRect(const CBCGToolbarButton* pButton) const;
    void InvalidateButton(int iIndex);
    void SetHot(int iIndex);
    void ShowTip(int iIndex);
    // The toolbar (and button index) under a screen point, for a dropped button.
    static CBCGToolBar* ToolbarAt(CPoint screen, int* insertAt);
    // Drops the button with that index where the pointer let it go.
    void DropButton(int iIndex, CPoint screen, BOOL bCopy);

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnCaptureChanged(CWnd* pWnd);
    void OnContextMenu(CWnd* pWnd, CPoint point);
    void OnTimer(UINT_PTR nIDEvent);

    std::vector<std::unique_ptr<CBCGToolbarButton>> m_buttons;
    UINT m_uiOriginalResID = 0;
    int m_iHot = -1;
    int m_iPressed = -1;
    bool m_bPressInside = false;
    // A button being dragged by the user (customizing).
    int m_iDragged = -1;
    CPoint m_dragStart;
    bool m_bDragMoved = false;

    DECLARE_MESSAGE_MAP()
};
