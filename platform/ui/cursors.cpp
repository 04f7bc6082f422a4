/*
 * Turns cursor numbers into shared handles that wrap a QCursor, and tracks which handle is
 * current. Program cursors must be registered before LoadCursor can build them from their XPM;
 * desktop cursors come from a fixed table of Qt shapes. Both are made on first request and kept in
 * maps owned by one static object. SetCursor records the handle and applies its shape to the
 * widget under the pointer.
 */
#include "platform/ui/cursors.h"

#include "platform/ui/WindowWidget.h"
#include "platform/ui/windowsystem.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPixmap>

#include <map>
#include <memory>

struct HCURSOR__ {
    explicit HCURSOR__(const QCursor& c) : cursor(c) {}
    QCursor cursor;
};

namespace {

struct Cursors {
    std::map<UINT, CursorResource> resources;
    std::map<UINT, std::unique_ptr<HCURSOR__>> loaded;   // program cursors by resource number
    std::map<UINT, std::unique_ptr<HCURSOR__>> standard; // desktop cursors by IDC_ number
    HCURSOR current = nullptr;
};

Cursors& C()
{
    static Cursors cursors;
    return cursors;
}

// Only the address matters: it is the non-null instance handle that makes LoadCursor look among
// program cursors instead of desktop ones.
int g_instance = 0;

bool HaveGui()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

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

UINT ResourceNumber(LPCSTR name)
{
    // MAKEINTRESOURCE stores the number in the pointer's low 16 bits, so the name is never
    // dereferenced.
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
    if (!lpCursorName || !IS_INTRESOURCE(lpCursorName))
        return nullptr;
    UINT id = ResourceNumber(lpCursorName);
    Cursors& c = C();

    if (!hInstance) {
        Qt::CursorShape shape;
        if (!StandardShape(id, &shape))
            return nullptr;
        // The map owns the handle, so repeated loads of one number return the same pointer and
        // handles can be compared.
        auto& slot = c.standard[id];
        if (!slot)
            slot = std::make_unique<HCURSOR__>(QCursor(shape));
        return slot.get();
    }

    // A cursor already loaded wins over the resource table, so registering its number again later
    // does not change it.
    if (auto it = c.loaded.find(id); it != c.loaded.end())
        return it->second.get();
    auto res = c.resources.find(id);
    if (res == c.resources.end() || !res->second.xpm)
        return nullptr;
    QCursor cursor(Qt::ArrowCursor);
    // QPixmap needs a running QGuiApplication; without one the handle still gets made, holding the
    // plain arrow.
    if (HaveGui()) {
        QPixmap image(res->second.xpm);
        if (image.isNull())
            return nullptr;
        cursor = QCursor(image, res->second.hotX, res->second.hotY);
    }
    auto& slot = c.loaded[id];
    slot = std::make_unique<HCURSOR__>(cursor);
    return slot.get();
}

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
    // A null handle means no pointer is shown, hence the blank shape.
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
