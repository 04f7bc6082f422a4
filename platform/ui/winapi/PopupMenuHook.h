#pragma once

// The seam through which every popup menu passes, so that tests say what
// the user chooses and no menu waits for a person (as ModalHook does for
// dialogs and message boxes).
//
// A tracked popup (TrackPopupMenu, CMenu::TrackPopupMenu) takes the next
// queued choice: its owner gets WM_INITMENUPOPUP for the popup and for each
// popup below it, as if the user opened them all, and the queued command is
// the answer when the menu then holds it enabled (0 otherwise: a person
// cannot choose a greyed item). Without a queued choice the popup is shown
// to a person when one can answer (ModalHook::IsInteractive) and answers 0
// at once otherwise.
//
// Popups that do not wait (the toolbar library's popup menus, the menu
// bars' drop-downs) stay open; a test finds the one open and chooses in it
// as a user would.
//
// Every popup shown is recorded as it looked after its owner brought it up
// to date.

#include "platform/base/CString.h"
#include "platform/ui/winapi/uitypes.h"

#include <optional>
#include <vector>

class QMenu;

// A menu as it was shown: its items with their commands, texts and
// MF_ flags (MF_GRAYED, MF_CHECKED, MFT_RADIOCHECK, MF_SEPARATOR, MF_POPUP,
// MF_OWNERDRAW), popups with their own items.
struct MenuSnapshot {
    struct Item {
        UINT id = 0;
        CString text;
        UINT flags = 0;
        std::vector<Item> items;
    };
    std::vector<Item> items;
    HWND owner = nullptr;
    bool waited = true;   // tracked (TrackPopupMenu) rather than left open
    bool scripted = false;
    UINT result = 0;      // the command chosen (tracked popups)

    // The first item with the command, searched into popups; nullptr when none.
    const Item* Find(UINT id) const;
    // The items' texts in order (a separator as "-").
    std::vector<CString> Texts() const;
};

class PopupMenuHook {
public:
    // The next tracked popup answers `id` (0: the user dismissed it).
    static void QueueChoice(UINT id);
    static std::optional<UINT> TakeChoice();
    static std::size_t PendingChoices();

    static void Record(MenuSnapshot snapshot);
    // What was shown, oldest first (the last 200).
    static const std::vector<MenuSnapshot>& Shown();
    static const MenuSnapshot* LastShown();

    // The popup left open most recently and still open; nullptr when none.
    static QMenu* OpenPopup();
    // Chooses the command in the open popup as a user would (opening the
    // popups on the way); FALSE when it has no such enabled item.
    static BOOL ChooseInOpenPopup(UINT id);
    // Closes the open popups without a choice.
    static void CloseOpenPopups();

    // Forgets queued choices and what was shown, and closes open popups.
    static void Reset();

    // For the menus: a popup that stays open now, or has closed.
    static void PopupOpened(QMenu* menu);
    static void PopupClosed(QMenu* menu);
};
