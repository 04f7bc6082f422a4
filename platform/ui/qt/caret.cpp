/*
 * Keeps the one caret that the whole program shares: its owner, place, hide count and blink phase.
 * The caret functions change this state and ask the owner's widget to repaint; the drawing happens
 * later, in caretdrawing::Paint. The caret shows while it has an owner, its hide count is zero and
 * the blink phase is on.
 */
#include "platform/ui/winapi/caret.h"

#include "platform/ui/qt/WindowWidget.h"
#include "platform/ui/qt/windowsystem.h"

#include <QCoreApplication>
#include <QPainter>
#include <QTimer>

namespace {

constexpr UINT kBlinkMs = 530;

struct Caret {
    HWND owner = nullptr;
    int width = 0;
    int height = 0;
    bool grey = false;
    POINT pos{0, 0};
    int hideCount = 1; // a new caret is hidden
    bool phaseOn = true;
    QTimer* blink = nullptr;
};

Caret& TheCaret()
{
    static Caret caret;
    return caret;
}

// In the owner's client coordinates; users add the client area's offset to get widget coordinates.
QRect CaretRect(const Caret& c)
{
    return QRect(c.pos.x, c.pos.y, c.width, c.height);
}

void Redraw(const Caret& c)
{
    HWND__* w = LookupWindow(c.owner);
    if (w && w->m_widget)
        w->m_widget->update(CaretRect(c).translated(windowsystem::ClientRectInWidget(w).topLeft()));
}

// Also restarts a running timer, so the caret stays visible for a full interval after it is shown
// or moved.
void StartBlinking(Caret& c)
{
    if (!QCoreApplication::instance())
        return;
    if (!c.blink) {
        c.blink = new QTimer(QCoreApplication::instance());
        QObject::connect(c.blink, &QTimer::timeout, c.blink, [] {
            Caret& caret = TheCaret();
            caret.phaseOn = !caret.phaseOn;
            Redraw(caret);
        });
    }
    c.phaseOn = true;
    c.blink->start(static_cast<int>(kBlinkMs));
}

} // namespace

BOOL CreateCaret(HWND hWnd, HBITMAP hBitmap, int nWidth, int nHeight)
{
    if (!LookupWindow(hWnd))
        return FALSE;
    // There is one caret, so a new one replaces the old, whichever window owned it.
    DestroyCaret();
    Caret& c = TheCaret();
    c.owner = hWnd;
    c.width = nWidth > 0 ? nWidth : 1;
    c.height = nHeight > 0 ? nHeight : 1;
    // The handle value 1 asks for a grey caret. Other bitmaps are not drawn; the caret is then a
    // solid block.
    c.grey = hBitmap == reinterpret_cast<HBITMAP>(1);
    c.pos = POINT{0, 0};
    c.hideCount = 1;
    c.phaseOn = true;
    return TRUE;
}

BOOL DestroyCaret()
{
    Caret& c = TheCaret();
    if (!c.owner)
        return FALSE;
    // Must come before the owner is cleared, because Redraw finds the widget through it.
    Redraw(c);
    if (c.blink)
        c.blink->stop();
    c.owner = nullptr;
    c.hideCount = 1;
    return TRUE;
}

// Hides add up: after CreateCaret and one HideCaret the count is 2, and two calls are needed
// before the caret appears. A null window stands for the current owner.
BOOL ShowCaret(HWND hWnd)
{
    Caret& c = TheCaret();
    if (!c.owner || (hWnd && hWnd != c.owner) || c.hideCount == 0)
        return FALSE;
    if (--c.hideCount == 0) {
        StartBlinking(c);
        Redraw(c);
    }
    return TRUE;
}

BOOL HideCaret(HWND hWnd)
{
    Caret& c = TheCaret();
    if (!c.owner || (hWnd && hWnd != c.owner))
        return FALSE;
    if (c.hideCount++ == 0) {
        if (c.blink)
            c.blink->stop();
        Redraw(c);
    }
    return TRUE;
}

BOOL SetCaretPos(int x, int y)
{
    Caret& c = TheCaret();
    if (!c.owner)
        return FALSE;
    // The old place is repainted to remove the caret, and the new place after the move to draw it.
    Redraw(c);
    c.pos = POINT{x, y};
    if (c.hideCount == 0)
        StartBlinking(c);
    Redraw(c);
    return TRUE;
}

BOOL GetCaretPos(LPPOINT lpPoint)
{
    if (!lpPoint)
        return FALSE;
    *lpPoint = TheCaret().pos;
    return TRUE;
}

UINT GetCaretBlinkTime()
{
    return kBlinkMs;
}

HWND GetCaretOwner()
{
    return LookupWindow(TheCaret().owner);
}

BOOL IsCaretShown()
{
    const Caret& c = TheCaret();
    return c.owner && c.hideCount == 0 ? TRUE : FALSE;
}

RECT GetCaretRect()
{
    const Caret& c = TheCaret();
    return RECT{c.pos.x, c.pos.y, c.pos.x + c.width, c.pos.y + c.height};
}

void caretdrawing::Paint(HWND__* w, QPainter& painter)
{
    const Caret& c = TheCaret();
    if (c.owner != w || c.hideCount != 0 || !c.phaseOn)
        return;
    // Inverting the screen pixels, as the platform's caret does; the
    // surface underneath is untouched.
    painter.save();
    // White flips every bit, turning 0x20 into 0xDF; the grey of 128 flips the top bit, giving
    // 0xA0.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    QRect r = CaretRect(c).translated(windowsystem::ClientRectInWidget(w).topLeft());
    painter.fillRect(r, c.grey ? QColor(128, 128, 128) : QColor(255, 255, 255));
    painter.restore();
}

void caretdrawing::WindowGone(HWND__* w)
{
    if (TheCaret().owner == w)
        DestroyCaret();
}
