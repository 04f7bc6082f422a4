/*
 * Implements the cursor and icon calls on top of Qt. Images are registered by number, and the load
 * functions turn them into handles that hold a QCursor or a QPixmap. A handle is made on first
 * request, kept in one shared store and handed out as a plain pointer, so loading the same number
 * again gives the same handle. A null instance selects the desktop's own shapes, any other the
 * registered images, which must be registered before they are loaded. SetCursor records the
 * current handle and passes its shape on to the widget of the pointer window.
 */
#include "platform/ui/winapi/cursors.h"

#include "platform/ui/qt/WindowWidget.h"
#include "platform/ui/qt/windowsystem.h"

#include <QCursor>
#include <QApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QStyle>

#include <map>
#include <memory>

// Backs both kinds of handle: an icon handle is the same struct, with a plain arrow in cursor and
// its picture in icon.
struct HCURSOR__ {
    explicit HCURSOR__(const QCursor& c) : cursor(c) {}
    QCursor cursor;
    QPixmap icon; // for icons
};

namespace {

// Owns the handles given out. Nothing here erases an entry, and each handle sits behind a
// unique_ptr, so the raw pointers callers keep stay valid while the maps grow.
struct Cursors {
    std::map<UINT, IconResource> iconResources;
    std::map<UINT, std::unique_ptr<HCURSOR__>> icons;         // program icons by resource number
    std::map<UINT, std::unique_ptr<HCURSOR__>> standardIcons; // desktop icons by IDI_ number
    std::map<UINT, CursorResource> resources;
    std::map<UINT, std::unique_ptr<HCURSOR__>> loaded;   // program cursors by resource number
    std::map<UINT, std::unique_ptr<HCURSOR__>> standard; // desktop cursors by IDC_ number
    // Not owned. Null is a real state and means a hidden pointer.
    HCURSOR current = nullptr;
};

// Built on first use, so a registration that runs during static initialisation finds the store
// ready.
Cursors& C()
{
    static Cursors cursors;
    return cursors;
}

// Only its address is used, as a non-null instance that sends the loaders to the registered
// resources.
int g_instance = 0;

// False with no application object and also with a console-only one; pixmaps must not be made in
// either case.
bool HaveGui()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

// On false *shape is left unset, so the result must be tested before the shape is read.
bool StandardShape(UINT id, Qt::CursorShape* shape)
{
    switch (id) {
    case 32512: *shape = Qt::ArrowCursor; return true;
    case 32513: *shape = Qt::IBeamCursor; return true;
    case 32514: *shape = Qt::WaitCursor; return true;
    case 32515: *shape = Qt::CrossCursor; return true;
    case 32516: *shape = Qt::UpArrowCursor; return true;
    case 32642: *shape = Qt::SizeFDiagCursor; return true;
    case 32643: *shape = Qt::SizeBDiagCursor; return true;
    case 32644: *shape = Qt::SizeHorCursor; return true;
    case 32645: *shape = Qt::SizeVerCursor; return true;
    case 32646: *shape = Qt::SizeAllCursor; return true;
    case 32648: *shape = Qt::ForbiddenCursor; return true;
    case 32649: *shape = Qt::PointingHandCursor; return true;
    case 32650: *shape = Qt::BusyCursor; return true;
    default: return false;
    }
}

// The number is the low 16 bits of the pointer value. Callers test IS_INTRESOURCE first, since the
// address of a real string would give a meaningless number.
UINT ResourceNumber(LPCSTR name)
{
    return static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name) & 0xFFFF);
}

} // namespace

void RegisterCursorResources(std::initializer_list<CursorResource> cursors)
{
    for (const CursorResource& c : cursors)
        C().resources[c.id] = c;
}

HCURSOR LoadCursor(HINSTANCE hInstance, LPCSTR lpCursorName)
{
    // Cursors are known by number only, so a real string is refused like a null name.
    if (!lpCursorName || !IS_INTRESOURCE(lpCursorName))
        return nullptr;
    UINT id = ResourceNumber(lpCursorName);
    Cursors& c = C();

    if (!hInstance) {
        Qt::CursorShape shape;
        if (!StandardShape(id, &shape))
            return nullptr;
        auto& slot = c.standard[id];
        if (!slot)
            slot = std::make_unique<HCURSOR__>(QCursor(shape));
        return slot.get();
    }

    if (auto it = c.loaded.find(id); it != c.loaded.end())
        return it->second.get();
    auto res = c.resources.find(id);
    if (res == c.resources.end() || !res->second.xpm)
        return nullptr;
    // Without a GUI application no pixmap can be built; the handle then carries a plain arrow and
    // the call still succeeds.
    QCursor cursor(Qt::ArrowCursor);
    if (HaveGui()) {
        QPixmap image(res->second.xpm);
        if (image.isNull())
            return nullptr;
        cursor = QCursor(image, res->second.hotX, res->second.hotY);
    }
    // The slot is made only after the image has proved good, so a failed load leaves no empty
    // entry for the lookup above to find.
    auto& slot = c.loaded[id];
    slot = std::make_unique<HCURSOR__>(cursor);
    return slot.get();
}

// Returns the previous handle so that a caller can put it back. The record changes even when there
// is no pointer window, widget or GUI to show it.
HCURSOR SetCursor(HCURSOR hCursor)
{
    Cursors& c = C();
    HCURSOR old = c.current;
    c.current = hCursor;
    if (HWND__* w = windowsystem::PointerWindow(); w && w->m_widget && HaveGui())
        w->m_widget->setCursor(CursorShape(hCursor));
    return old;
}

HCURSOR GetCursor()
{
    return C().current;
}

BOOL DestroyCursor(HCURSOR)
{
    // Every cursor here is shared (loaded from resources or the desktop's):
    // destroying one leaves it for its other users, as the platform does.
    return TRUE;
}

QCursor CursorShape(HCURSOR hCursor)
{
    // A null handle asks for no pointer at all, not for the default arrow.
    if (!hCursor)
        return QCursor(Qt::BlankCursor);
    return hCursor->cursor;
}

HINSTANCE AfxGetInstanceHandle()
{
    return &g_instance;
}

HINSTANCE AfxGetResourceHandle()
{
    return &g_instance;
}

// ---- Icons ---------------------------------------------------------------------

void RegisterIconResources(std::initializer_list<IconResource> icons)
{
    for (const IconResource& i : icons)
        C().iconResources[i.id] = i;
}

// The numbers overlap those of LoadCursor with other meanings: 32513 is the text beam there and
// the critical sign here. That is why the two keep separate maps.
HICON LoadIcon(HINSTANCE hInstance, LPCSTR lpIconName)
{
    if (!lpIconName || !IS_INTRESOURCE(lpIconName))
        return nullptr;
    UINT id = ResourceNumber(lpIconName);
    Cursors& c = C();
    if (!hInstance) {
        QStyle::StandardPixmap which;
        switch (id) {
        case 32512: which = QStyle::SP_DesktopIcon; break;
        case 32513: which = QStyle::SP_MessageBoxCritical; break;
        case 32514: which = QStyle::SP_MessageBoxQuestion; break;
        case 32515: which = QStyle::SP_MessageBoxWarning; break;
        case 32516: which = QStyle::SP_MessageBoxInformation; break;
        default: return nullptr;
        }
        auto& slot = c.standardIcons[id];
        if (!slot) {
            slot = std::make_unique<HCURSOR__>(QCursor(Qt::ArrowCursor));
            // Styles belong to QApplication, so a plain QGuiApplication is not enough. Without one
            // the handle is made with an empty pixmap.
            if (qobject_cast<QApplication*>(QCoreApplication::instance()))
                slot->icon = QApplication::style()->standardIcon(which).pixmap(32, 32);
        }
        return slot.get();
    }
    if (auto it = c.icons.find(id); it != c.icons.end())
        return it->second.get();
    auto res = c.iconResources.find(id);
    if (res == c.iconResources.end() || !res->second.xpm)
        return nullptr;
    // Built outside the map, so a picture that cannot be read returns null and leaves no entry
    // behind.
    auto icon = std::make_unique<HCURSOR__>(QCursor(Qt::ArrowCursor));
    if (HaveGui()) {
        icon->icon = QPixmap(res->second.xpm);
        if (icon->icon.isNull())
            return nullptr;
    }
    auto& slot = c.icons[id];
    slot = std::move(icon);
    return slot.get();
}

BOOL DestroyIcon(HICON)
{
    // Icons come from resources and are shared, as loaded icons are.
    return TRUE;
}

// The pixmap is null for a null handle and also for one made without a GUI, so callers should test
// isNull before drawing.
QPixmap IconPixmap(HICON hIcon)
{
    return hIcon ? hIcon->icon : QPixmap();
}
