#pragma once

// Menus shown on Qt: a QMenu (or a QMenuBar) that shows the items of an
// HMENU. Each popup fills itself from its menu as it is about to show,
// right after its owner window has had WM_INITMENUPOPUP (where the
// framework brings the items' states up to date), so it always shows what
// the menu holds then. Choosing an item hands its command to the popup's
// receiver; the pointer passing over an item sends WM_MENUSELECT to the owner.
//
// Owner-drawn items are widgets of their own in the QMenu, measured and
// painted through the item's CMenu (or the owner window's WM_MEASUREITEM
// and WM_DRAWITEM) on a device context over the item's pixels.
//
// Internal to platform/ui (menuapi.cpp, CMenu.cpp, the toolbar library).

#include "platform/ui/winapi/menuapi.h"

#include <QPoint>

#include <functional>

class QMenu;
class QMenuBar;
class QWidget;

namespace qtmenus {

// Called with the command chosen in a popup (never with 0).
using ChoiceHandler = std::function<void(UINT id)>;

// A popup over hMenu whose choices go to `onChoice`; it belongs to `parent`
// (or to nobody) and is deleted with it.
QMenu* CreatePopup(HMENU hMenu, HWND owner, ChoiceHandler onChoice, QWidget* parent = nullptr);

// Shows the popup at a screen point (with the TPM_ alignment flags) and
// waits until it closes; the command chosen, or 0. Scripted answers of
// PopupMenuHook are taken first, and without one nobody is asked where no
// person can answer (the tests): the result is then 0.
UINT TrackPopup(HMENU hMenu, UINT flags, QPoint screenPoint, HWND owner);

// Shows the popup at a screen point without waiting: the chosen command is
// posted to the owner as WM_COMMAND; `onClosed` runs when the popup closes.
// The popup is deleted once it has closed.
QMenu* ShowPopup(HMENU hMenu, QPoint screenPoint, HWND owner, std::function<void()> onClosed = {});

// Fills a menu bar with the popups (and commands) of hMenu; commands chosen
// there are posted to the owner as WM_COMMAND.
void FillMenuBar(QMenuBar* bar, HMENU hMenu, HWND owner);

// The open popups forget a menu that is destroyed.
void MenuDestroyed(HMENU hMenu);

// The text of an item as Qt shows it (Windows-1252, '&' kept as the mnemonic).
QString ItemText(const char* text);

} // namespace qtmenus
