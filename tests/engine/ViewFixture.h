#pragma once

// Map views in real windows for the view tests: a document whose extent a
// test sets, a host window with a view child of a given client size, mouse
// input on the view's scroll bars (pressing, dragging and releasing the
// thumb as a user would), and the fixture the edit and route view tests
// share, which drives a layer view with the messages a user makes.

#include "engine/views/CEditLayerView.h"
#include "engine/documents/CScrollMapDoc.h"

#include "platform/base/CRect.h"
#include "platform/ui/framework/CView.h"
#include "platform/ui/framework/CWnd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A document of any extent.
class ExtentDoc : public CScrollMapDoc {
public:
    ExtentDoc(double minX, double minY, double maxX, double maxY) { SetExtent(minX, minY, maxX, maxY); }
    double GetMinX() override { return m_minX; }
    double GetMinY() override { return m_minY; }
    double GetMaxX() override { return m_maxX; }
    double GetMaxY() override { return m_maxY; }
    void SetExtent(double minX, double minY, double maxX, double maxY) override
    {
        m_minX = minX;
        m_minY = minY;
        m_maxX = maxX;
        m_maxY = maxY;
    }

private:
    double m_minX = 0.0, m_minY = 0.0, m_maxX = 0.0, m_maxY = 0.0;
};

// A popup host window holding one view child of the given size, joined to
// the document. The view goes with its window (it deletes itself); the
// document stays the caller's.
class ViewHost {
public:
    ViewHost(CView* view, CDocument* doc, int width, int height);
    ~ViewHost();
    ViewHost(const ViewHost&) = delete;
    ViewHost& operator=(const ViewHost&) = delete;

    // Resizes the view's window.
    void Resize(int width, int height);
    CRect Client() const;

    CWnd m_host;
    CView* m_view;
};

// The left button pressed on the middle of a scroll bar's thumb (SB_HORZ or
// SB_VERT), the mouse moved `pixels` further along the bar with the button
// held, and the button released where the mouse is.
void PressThumb(HWND hwnd, int bar);
void MoveThumb(HWND hwnd, int bar, int pixels);
void ReleaseThumb(HWND hwnd, int bar);
// Runs the Qt events that are due.
void ProcessEvents();

// What the update handler of a command made of its item.
struct CommandState {
    bool enabled = true;
    int checked = 0;
};

// A map view in a real window, driven with the mouse and command messages a
// user makes; the derived fixtures make the view and its document.
class LayerViewTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Shows the view over the document in a window of the given client
    // size, at scale 1 from the map's origin, so that map units are client
    // pixels.
    void Show(CEditLayerView* view, CDocument* doc, int width, int height);

    // A mouse message at a client point.
    void Mouse(UINT message, UINT flags, CPoint at);
    void Click(CPoint at, UINT flags = 0);
    void RightClick(CPoint at);
    void Command(UINT id);
    CommandState Update(UINT id);
    // Runs the pending paints.
    void Paint();

    // The client pixel of a map point.
    CPoint DeviceOf(double x, double y) const;
    COLORREF WindowPixel(CPoint at) const;
    // The messages shown since the test began, oldest first.
    std::vector<std::string> Messages() const;

    std::unique_ptr<ViewHost> m_host;
    CEditLayerView* m_shown = nullptr;
};
