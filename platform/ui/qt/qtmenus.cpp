/*
 * Shows HMENU menus as Qt menus and reports to the owner window with menu messages. A popup holds
 * the handle rather than the items: before it shows, the owner gets WM_INITMENUPOPUP and may
 * change the menu, then the actions are rebuilt, nested popups being filled as they open.
 * TrackPopup waits and returns the chosen id, or answers without showing anything when a choice is
 * scripted or nobody is present; ShowPopup and the menu bar return at once and post WM_COMMAND on
 * a choice. LivePopups tracks existing popup widgets, the hook's OpenPopups those that ShowPopup
 * opened.
 */
#include "platform/ui/qt/qtmenus.h"

#include "platform/base/ModalHook.h"
#include "platform/gdi/qt/qtgdi.h"
#include "platform/ui/winapi/PopupMenuHook.h"
#include "platform/ui/winapi/frameworkhooks.h"
#include "platform/ui/winapi/menudata.h"
#include "platform/ui/qt/WindowWidget.h"
#include "platform/ui/winapi/windowapi.h"
#include "platform/ui/qt/windowsystem.h"

#include <QActionGroup>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QWidgetAction>

#include <vector>

namespace {

class PopupMenuWidget;

// Raw pointers stay valid here because the constructor adds each widget and the destructor removes
// it.
std::vector<PopupMenuWidget*>& LivePopups()
{
    static std::vector<PopupMenuWidget*> popups;
    return popups;
}

// Measures an owner-drawn item through the menu's framework object, or its
// owner.
QSize MeasureOwnerDrawn(HMENU hMenu, const MenuItemData& item, HWND owner)
{
    MEASUREITEMSTRUCT mis{ODT_MENU, 0, item.id, 0, 0, item.data};
    // The framework hook is asked first; the owner gets WM_MEASUREITEM only when there is no hook
    // or it declines. With neither, the size stays 0 by 0.
    auto measure = GetFrameworkHooks().measureMenuItem;
    if (!(measure && measure(hMenu, &mis)) && ::IsWindow(owner))
        ::SendMessage(owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
    // Limited while still unsigned, so that a huge value cannot turn negative in the cast: a
    // height of 5000 becomes 1024.
    return QSize(static_cast<int>(std::min<UINT>(mis.itemWidth, 4096)),
                 static_cast<int>(std::min<UINT>(mis.itemHeight, 1024)));
}

// An owner-drawn item: its pixels come from DrawItem on a device context
// over them; the menu itself handles the pointer and keys over it.
class OwnerDrawnItem : public QWidget {
public:
    OwnerDrawnItem(QMenu* host, QAction* action, HMENU hMenu, MenuItemData item, HWND owner, QSize size)
        : QWidget(host), m_host(host), m_action(action), m_menu(hMenu), m_item(std::move(item)), m_owner(owner),
          m_size(size)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        // As wide as the menu, not only as measured: every item of a menu
        // draws across its whole width, as the items of a Windows menu do.
        setMinimumSize(size);
    }

    QSize sizeHint() const override { return m_size; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QImage pixels(size(), QImage::Format_RGB32);
        pixels.fill(Qt::white);
        HDC dc = CreateSurfaceDC(&pixels);
        UINT state = 0;
        // The highlight is read from the menu at paint time and not stored, so a change of active
        // item needs a repaint, which Hovered requests.
        if (m_host->activeAction() == m_action)
            state |= ODS_SELECTED;
        if (m_item.state & (MF_GRAYED | MF_DISABLED))
            state |= ODS_GRAYED | ODS_DISABLED;
        if (m_item.state & MF_CHECKED)
            state |= ODS_CHECKED;
        // For a menu item, hwndItem carries the menu handle instead of a window, as Windows
        // defines it. The rectangle starts at 0,0 because the image covers just this item.
        DRAWITEMSTRUCT dis{ODT_MENU,          0,  m_item.id, ODA_DRAWENTIRE, state, reinterpret_cast<HWND>(m_menu), dc,
                           {0, 0, width(), height()}, m_item.data};
        auto draw = GetFrameworkHooks().drawMenuItem;
        if (!(draw && draw(m_menu, &dis)) && ::IsWindow(m_owner))
            ::SendMessage(m_owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
        ::DeleteDC(dc);
        QPainter painter(this);
        painter.drawImage(0, 0, pixels);
    }

private:
    QMenu* m_host;
    QAction* m_action;
    HMENU m_menu;
    // Held by value, so painting does not depend on the menu's item list, which the owner may
    // change while the popup exists.
    MenuItemData m_item;
    HWND m_owner;
    QSize m_size;
};

// A popup over one HMENU, refilled each time it is about to show.
class PopupMenuWidget : public QMenu {
public:
    PopupMenuWidget(HMENU hMenu, HWND owner, qtmenus::ChoiceHandler onChoice, QWidget* parent, int indexInParent)
        : QMenu(parent), m_menu(hMenu), m_owner(owner), m_onChoice(std::move(onChoice)), m_index(indexInParent)
    {
        LivePopups().push_back(this);
        // PrepareOnce sets the flag for a popup that had to be filled before showing. It is used
        // up here, so a later showing asks the owner again.
        connect(this, &QMenu::aboutToShow, this, [this] {
            if (m_prepared)
                m_prepared = false;
            else
                Prepare();
        });
        connect(this, &QMenu::hovered, this, [this](QAction* action) { Hovered(action); });
    }

    ~PopupMenuWidget() override { std::erase(LivePopups(), this); }

    // The owner brings the items up to date, then the popup shows them.
    void Prepare()
    {
        // Sent before Fill because the handler may add, grey or remove items. The low word of
        // lParam is the popup's position in its parent; FALSE says it is not the window menu.
        if (menudata::Lookup(m_menu) && ::IsWindow(m_owner))
            ::SendMessage(m_owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(m_menu),
                          MAKELPARAM(static_cast<WORD>(m_index), FALSE));
        Fill();
    }
    // Prepared now; the next aboutToShow does not ask again.
    void PrepareOnce()
    {
        Prepare();
        m_prepared = true;
    }

    void Fill()
    {
        // Deletion is left to the event loop, so a nested popup whose signal is still being
        // handled is not destroyed during it.
        for (QMenu* sub : m_subMenus)
            sub->deleteLater();
        m_subMenus.clear();
        clear();
        // clear() may have deleted the action this pointed at, and a new action could get the same
        // address.
        m_greyedShown = nullptr;
        // Looked up only now, since the owner's handler may have destroyed the menu; the popup
        // then stays empty.
        HMENU__* menu = menudata::Lookup(m_menu);
        if (!menu)
            return;
        QActionGroup* radios = nullptr;
        // Each item adds exactly one action, separators included, and Hovered relies on that to
        // turn an action's position back into an item. For Open, separator, Exit, the action of
        // Exit is at 2, like its item.
        for (std::size_t i = 0; i < menu->items.size(); ++i) {
            const MenuItemData& item = menu->items[i];
            if (item.type & MF_SEPARATOR) {
                addSeparator();
                radios = nullptr;
                continue;
            }
            bool enabled = !(item.state & (MF_GRAYED | MF_DISABLED));
            if (item.popup) {
                // The nested popup gets the same choice handler, so a choice at any depth arrives
                // at the same place.
                auto* sub = new PopupMenuWidget(item.popup, m_owner, m_onChoice, this, static_cast<int>(i));
                sub->setTitle(qtmenus::ItemText(item.text));
                QAction* action = addMenu(sub);
                action->setEnabled(enabled);
                m_subMenus.push_back(sub);
                continue;
            }
            QAction* action = nullptr;
            if (item.type & MF_OWNERDRAW) {
                auto* widgetAction = new QWidgetAction(this);
                QSize size = MeasureOwnerDrawn(m_menu, item, m_owner);
                widgetAction->setDefaultWidget(new OwnerDrawnItem(this, widgetAction, m_menu, item, m_owner, size));
                addAction(widgetAction);
                action = widgetAction;
            } else {
                action = addAction(qtmenus::ItemText(item.text));
            }
            action->setData(item.id);
            action->setEnabled(enabled);
            if (item.state & MF_CHECKED) {
                action->setCheckable(true);
                action->setChecked(true);
            }
            // Neighbouring radio items share one exclusive group, which a separator or an ordinary
            // command ends. With radio A, radio B, command, radio C, checking B unchecks A but
            // leaves C alone.
            if (item.type & MFT_RADIOCHECK) {
                if (!radios)
                    radios = new QActionGroup(this);
                action->setCheckable(true);
                radios->addAction(action);
            } else {
                radios = nullptr;
            }
            UINT id = item.id;
            connect(action, &QAction::triggered, this, [this, id] {
                if (m_onChoice)
                    m_onChoice(id);
            });
        }
    }

    HMENU Menu() const { return m_menu; }
    void Forget(HMENU hMenu)
    {
        if (m_menu == hMenu)
            m_menu = nullptr;
    }
    const std::vector<PopupMenuWidget*>& SubMenus() const { return m_subMenus; }

protected:
    // The style makes no greyed item the active one, so it is never
    // hovered; its prompt shows all the same, as on the platform.
    void mouseMoveEvent(QMouseEvent* event) override
    {
        QMenu::mouseMoveEvent(event);
        QAction* action = actionAt(event->position().toPoint());
        // Remembering the greyed item sends its prompt once on entry, not on every move within it.
        // Leaving it resets the pointer, so coming back shows the prompt again.
        QAction* greyed = action && !action->isEnabled() && !action->isSeparator() ? action : nullptr;
        if (greyed && greyed != m_greyedShown)
            Hovered(greyed);
        m_greyedShown = greyed;
    }

private:
    void Hovered(QAction* action)
    {
        // Both the item losing the highlight and the one gaining it must be redrawn, and the
        // signal names only one, so all owner-drawn items are updated.
        for (QAction* a : actions())
            if (auto* w = qobject_cast<QWidgetAction*>(a); w && w->defaultWidget())
                w->defaultWidget()->update();
        if (!::IsWindow(m_owner) || !menudata::Lookup(m_menu))
            return;
        HMENU__* menu = menudata::Lookup(m_menu);
        int index = static_cast<int>(actions().indexOf(action));
        // The menu may have changed since Fill, so the position is checked against the current
        // item count.
        if (index < 0 || static_cast<std::size_t>(index) >= menu->items.size())
            return;
        const MenuItemData& item = menu->items[static_cast<std::size_t>(index)];
        UINT flags = item.type | item.state | (item.popup ? MF_POPUP : 0) | MF_HILITE;
        // WM_MENUSELECT names a popup by its position and a command by its id: a popup at position
        // 2 sends 2, a command with id 40001 sends 40001.
        WORD id = item.popup ? static_cast<WORD>(index) : static_cast<WORD>(item.id);
        ::SendMessage(m_owner, WM_MENUSELECT, MAKEWPARAM(id, static_cast<WORD>(flags)),
                      reinterpret_cast<LPARAM>(m_menu));
    }

    HMENU m_menu;
    HWND m_owner;
    qtmenus::ChoiceHandler m_onChoice;
    int m_index;
    bool m_prepared = false;
    std::vector<PopupMenuWidget*> m_subMenus;
    QAction* m_greyedShown = nullptr; // the greyed item whose prompt shows
};

// The owner hears that the menu has closed (an empty WM_MENUSELECT).
void TellClosed(HWND owner)
{
    if (::IsWindow(owner))
        ::SendMessage(owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
}

// The top-left corner of a popup of this size, for the TPM_ alignment flags.
QPoint AlignedCorner(QPoint point, QSize size, UINT flags)
{
    // The point is where the flagged edge or centre should lie. For a 120 by 80 popup at (300,
    // 200), right and bottom alignment give (180, 120), while both centre flags give (240, 160).
    // With no flags the point itself is the corner.
    QPoint corner = point;
    if (flags & TPM_RIGHTALIGN)
        corner.rx() -= size.width();
    else if (flags & TPM_CENTERALIGN)
        corner.rx() -= size.width() / 2;
    if (flags & TPM_BOTTOMALIGN)
        corner.ry() -= size.height();
    else if (flags & TPM_VCENTERALIGN)
        corner.ry() -= size.height() / 2;
    return corner;
}

QWidget* OwnerWidget(HWND owner)
{
    HWND__* w = LookupWindow(owner);
    return w ? w->m_widget : nullptr;
}

// Brings a menu and the popups below it up to date as if the user opened
// them one after another.
void PrepareAll(HMENU hMenu, HWND owner, int index)
{
    if (!menudata::Lookup(hMenu) || !::IsWindow(owner))
        return;
    ::SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hMenu), MAKELPARAM(static_cast<WORD>(index), FALSE));
    // Looked up again because handling the message may have destroyed the menu.
    HMENU__* menu = menudata::Lookup(hMenu);
    if (!menu)
        return;
    // The handles are copied first, since the messages sent in the recursion may change the item
    // list during the walk. Items without a popup keep their slot, so for a command followed by a
    // popup, the popup still reports position 1.
    std::vector<HMENU> popups;
    for (const MenuItemData& item : menu->items)
        popups.push_back(item.popup);
    for (std::size_t i = 0; i < popups.size(); ++i)
        if (popups[i])
            PrepareAll(popups[i], owner, static_cast<int>(i));
}

MenuSnapshot::Item SnapshotItem(const MenuItemData& item);

std::vector<MenuSnapshot::Item> SnapshotItems(HMENU hMenu)
{
    std::vector<MenuSnapshot::Item> items;
    if (HMENU__* menu = menudata::Lookup(hMenu))
        for (const MenuItemData& item : menu->items)
            items.push_back(SnapshotItem(item));
    return items;
}

MenuSnapshot::Item SnapshotItem(const MenuItemData& item)
{
    MenuSnapshot::Item out;
    // A popup has no command id, so it is recorded as -1, the value GetMenuItemID gives for one.
    out.id = item.popup ? static_cast<UINT>(-1) : item.id;
    out.text = item.text;
    out.flags = item.type | item.state | (item.popup ? MF_POPUP : 0);
    if (item.popup)
        out.items = SnapshotItems(item.popup);
    return out;
}

// Whether the menu holds the command as an item a user can choose.
bool ChoosableIn(HMENU hMenu, UINT id)
{
    HMENU__* menu = menudata::Lookup(hMenu);
    // An id of 0 is refused because TrackPopup returns 0 for no choice.
    if (!menu || id == 0)
        return false;
    for (const MenuItemData& item : menu->items) {
        // Skipping a greyed popup also rules out everything below it, as a user could not open it.
        if (item.state & (MF_GRAYED | MF_DISABLED))
            continue;
        if (item.popup) {
            if (ChoosableIn(item.popup, id))
                return true;
        } else if (!(item.type & MF_SEPARATOR) && item.id == id) {
            return true;
        }
    }
    return false;
}

PopupMenuWidget* FindPopup(QMenu* menu)
{
    // Only addresses are compared, so a QMenu of another class simply gives null.
    for (PopupMenuWidget* p : LivePopups())
        if (p == menu)
            return p;
    return nullptr;
}

// Triggers the command's action in a popup, filling the popups below on the way.
bool TriggerIn(PopupMenuWidget* popup, UINT id)
{
    for (QAction* action : popup->actions()) {
        if (!action->isEnabled())
            continue;
        if (action->menu()) {
            PopupMenuWidget* sub = FindPopup(action->menu());
            if (sub) {
                // Nested popups are empty until prepared, so the owner is asked and the actions
                // are built before the search goes down. The outermost popup is searched as it
                // stands, already filled when it was opened.
                sub->Prepare();
                if (TriggerIn(sub, id))
                    return true;
            }
        } else if (!action->isSeparator() && action->data().isValid() && action->data().toUInt() == id) {
            action->trigger();
            return true;
        }
    }
    return false;
}

} // namespace

namespace qtmenus {

QString ItemText(const char* text)
{
    return windowsystem::TextToQt(text);
}

// The result is still empty: it asks the owner and fills itself when it is about to show.
QMenu* CreatePopup(HMENU hMenu, HWND owner, ChoiceHandler onChoice, QWidget* parent)
{
    return new PopupMenuWidget(hMenu, owner, std::move(onChoice), parent, 0);
}

UINT TrackPopup(HMENU hMenu, UINT flags, QPoint screenPoint, HWND owner)
{
    MenuSnapshot snapshot;
    snapshot.owner = owner;
    if (std::optional<UINT> choice = PopupMenuHook::TakeChoice()) {
        if (!(flags & TPM_NONOTIFY))
            PrepareAll(hMenu, owner, 0);
        snapshot.items = SnapshotItems(hMenu);
        snapshot.scripted = true;
        // Checked after PrepareAll, so a command that the owner has just greyed or removed counts
        // as no choice and yields 0.
        snapshot.result = ChoosableIn(hMenu, *choice) ? *choice : 0;
        PopupMenuHook::Record(snapshot);
        TellClosed(owner);
        return snapshot.result;
    }
    // With nobody to answer, the menu is recorded and then treated as dismissed.
    if (!ModalHook::IsInteractive()) {
        if (!(flags & TPM_NONOTIFY))
            PrepareAll(hMenu, owner, 0);
        snapshot.items = SnapshotItems(hMenu);
        PopupMenuHook::Record(snapshot);
        TellClosed(owner);
        return 0;
    }

    UINT chosen = 0;
    // The handler may write to a local variable because exec does not return until the popup has
    // closed. The id is only returned here, not posted as in ShowPopup.
    PopupMenuWidget popup(hMenu, owner, [&chosen](UINT id) { chosen = id; }, OwnerWidget(owner), 0);
    // Filling must come before exec: sizeHint needs the items for the alignment, and the snapshot
    // should show what the owner has just updated.
    popup.PrepareOnce();
    snapshot.items = SnapshotItems(hMenu);
    popup.exec(AlignedCorner(screenPoint, popup.sizeHint(), flags));
    snapshot.result = chosen;
    PopupMenuHook::Record(snapshot);
    TellClosed(owner);
    return chosen;
}

QMenu* ShowPopup(HMENU hMenu, QPoint screenPoint, HWND owner, std::function<void()> onClosed)
{
    // The owner is checked when the choice is made, since it may have been destroyed while the
    // popup was open.
    auto post = [owner](UINT id) {
        if (::IsWindow(owner))
            ::PostMessage(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
    };
    auto* popup = new PopupMenuWidget(hMenu, owner, post, OwnerWidget(owner), 0);
    // Nobody waits for this popup, so it deletes itself on closing.
    popup->setAttribute(Qt::WA_DeleteOnClose);
    // Handling events in popup() could already destroy the menu; the guard then makes the result
    // null instead of a dangling pointer.
    QPointer<QMenu> guard(popup);
    QObject::connect(popup, &QMenu::aboutToHide, popup, [popup, owner, onClosed] {
        PopupMenuHook::PopupClosed(popup);
        TellClosed(owner);
        if (onClosed)
            onClosed();
    });
    popup->PrepareOnce();
    MenuSnapshot snapshot;
    snapshot.owner = owner;
    snapshot.waited = false;
    snapshot.items = SnapshotItems(hMenu);
    PopupMenuHook::Record(snapshot);
    // Registered before it shows, so that the aboutToHide handler finds the entry however soon the
    // popup closes.
    PopupMenuHook::PopupOpened(popup);
    popup->popup(screenPoint);
    return guard.data();
}

void FillMenuBar(QMenuBar* bar, HMENU hMenu, HWND owner)
{
    // The nested popups are children of these direct ones and are deleted along with them.
    for (QMenu* old : bar->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        old->deleteLater();
    bar->clear();
    HMENU__* menu = menudata::Lookup(hMenu);
    if (!menu)
        return;
    auto post = [owner](UINT id) {
        if (::IsWindow(owner))
            ::PostMessage(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
    };
    for (std::size_t i = 0; i < menu->items.size(); ++i) {
        const MenuItemData& item = menu->items[i];
        if (item.type & MF_SEPARATOR)
            continue;
        bool enabled = !(item.state & (MF_GRAYED | MF_DISABLED));
        if (item.popup) {
            // Left empty until the user opens it. The index counts skipped separators too: in
            // File, separator, Help, the popup of Help reports position 2 to the owner.
            auto* sub = new PopupMenuWidget(item.popup, owner, post, bar, static_cast<int>(i));
            sub->setTitle(ItemText(item.text));
            bar->addMenu(sub)->setEnabled(enabled);
            QObject::connect(sub, &QMenu::aboutToHide, sub, [owner] { TellClosed(owner); });
        } else {
            QAction* action = bar->addAction(ItemText(item.text));
            action->setEnabled(enabled);
            UINT id = item.id;
            QObject::connect(action, &QAction::triggered, bar, [post, id] { post(id); });
        }
    }
}

void MenuDestroyed(HMENU hMenu)
{
    // A popup can outlive its menu, so each one holding this handle drops it and does not look it
    // up again.
    for (PopupMenuWidget* popup : LivePopups())
        popup->Forget(hMenu);
}

} // namespace qtmenus

// ---- The hook's view of the open popups ------------------------------------------------

namespace {

std::vector<QPointer<QMenu>>& OpenPopups()
{
    static std::vector<QPointer<QMenu>> open;
    return open;
}

} // namespace

void PopupMenuHook::PopupOpened(QMenu* menu)
{
    OpenPopups().emplace_back(menu);
}

void PopupMenuHook::PopupClosed(QMenu* menu)
{
    // Entries whose menu Qt has already deleted are swept out as well.
    std::erase_if(OpenPopups(), [menu](const QPointer<QMenu>& p) { return p.isNull() || p.data() == menu; });
}

QMenu* PopupMenuHook::OpenPopup()
{
    std::erase_if(OpenPopups(), [](const QPointer<QMenu>& p) { return p.isNull(); });
    // New popups are appended, so the last entry is the one opened most recently.
    return OpenPopups().empty() ? nullptr : OpenPopups().back().data();
}

BOOL PopupMenuHook::ChooseInOpenPopup(UINT id)
{
    QMenu* open = OpenPopup();
    PopupMenuWidget* popup = open ? FindPopup(open) : nullptr;
    // If no enabled item has the id, the popup stays open and the caller gets FALSE.
    if (!popup || !TriggerIn(popup, id))
        return FALSE;
    popup->close();
    return TRUE;
}

void PopupMenuHook::CloseOpenPopups()
{
    while (QMenu* open = OpenPopup()) {
        // Removed before closing, so the loop moves on even when close() does not lead to
        // aboutToHide, as for a popup that is already hidden.
        PopupClosed(open);
        open->close();
    }
}
