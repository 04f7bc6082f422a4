// A way file opened by the route view of a small map window (the route view
// tests' map of five crossings), the route shown and fitted to the window,
// the method's search run again as the user's next click would, and the way
// saved.

#include "tests/fuzz/FuzzEntries.h"

#include "tests/fuzz/FuzzSession.h"

#include "tests/routing/RouteViewFixture.h"


#include "platform/base/ModalHook.h"

#include <memory>

namespace {

class WayWindow : public RouteViewTest {
public:
    WayWindow()
    {
        SetUp();
        Open();
    }
    ~WayWindow() override { TearDown(); }
    void TestBody() override {}

    void Load(const std::string& path)
    {
        ModalHook::Reset();
        if (!m_view->ReadWayFile(path.c_str()))
            return;
        Paint();
        m_view->WriteWayFile(FuzzFilePath("saved.way").c_str());
        // A click in the window with the method's tool searches from the
        // loaded positions (where the loaded way put the view).
        Click(CPoint(150, 40));
        Paint();
    }
};

} // namespace

void FuzzWayFile(const std::uint8_t* data, std::size_t size)
{
    // One window for the process, as a user opens one way file after
    // another: windows made and destroyed for each input keep their handle
    // records, which would grow without end.
    static WayWindow* window = [] {
        auto* kept = new WayWindow;
        ReleaseAtSessionEnd([kept] { delete kept; });
        return kept;
    }();
    window->Load(WriteFuzzFile("input.way", data, size));
}
