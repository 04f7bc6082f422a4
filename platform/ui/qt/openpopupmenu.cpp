/*
 * Opens a menu without waiting for it and remembers the popup under its HMENU, so that it can be
 * closed by that handle. The QPointer entries turn null when Qt deletes a popup.
 */
#include "platform/ui/winapi/openpopupmenu.h"

#include "platform/ui/qt/qtmenus.h"

#include <QMenu>
#include <QPointer>

#include <map>
#include <memory>

namespace {

std::map<HMENU, QPointer<QMenu>>& OpenPopups()
{
    static std::map<HMENU, QPointer<QMenu>> popups;
    return popups;
}

} // namespace

BOOL OpenPopupMenu(HMENU hMenu, int x, int y, HWND hWndOwner, std::function<void()> onClosed)
{
    // Filled only after ShowPopup returns, because the close handler must exist before the popup
    // it is compared with.
    auto shown = std::make_shared<QPointer<QMenu>>();
    auto closed = [hMenu, shown, onClosed = std::move(onClosed)] {
        // A later popup of the same menu keeps its place.
        auto it = OpenPopups().find(hMenu);
        if (it != OpenPopups().end() && it->second == *shown)
            OpenPopups().erase(it);
        if (onClosed)
            onClosed();
    };
    QMenu* popup = qtmenus::ShowPopup(hMenu, QPoint(x, y), hWndOwner, closed);
    if (!popup)
        return FALSE;
    *shown = popup;
    OpenPopups()[hMenu] = popup;
    return TRUE;
}

BOOL CloseOpenPopupMenu(HMENU hMenu)
{
    auto it = OpenPopups().find(hMenu);
    if (it == OpenPopups().end() || !it->second)
        return FALSE;
    it->second->close();
    return TRUE;
}
