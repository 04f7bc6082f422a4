/*
 * Keeps track of registered windows and works out scroll ranges. Registration gives a window a
 * serial and a place in the order. Successful lookups fill a small ring of recent handles, which
 * unregistration must clear too.
 */
#include "platform/ui/qt/windowhandle.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace {

struct Registry {
    std::unordered_map<HWND__*, std::uint64_t> live;
    std::vector<HWND> order;
    std::uint64_t nextSerial = 1;
};

Registry& Windows()
{
    // Built on first call, so it is ready even during static initialization.
    static Registry registry;
    return registry;
}

// Where the next handle found in the registry goes among the recent ones.
std::size_t g_nextRecent = 0;

} // namespace

int ScrollBarState::Limit() const
{
    int page = static_cast<int>(nPage);
    // With nMax 99 and nPage 10, the last position is 90.
    return nMax - std::max(page - 1, 0);
}

bool ScrollBarState::Scrollable() const
{
    if (nPage == 0)
        return nMax > nMin;
    // Widened so that the subtraction cannot overflow int.
    return static_cast<long long>(nPage) <= static_cast<long long>(nMax) - nMin;
}

HWND__::HWND__() = default;
HWND__::~HWND__() = default;

constinit std::array<HWND, 4> windowhandle::g_recent{};

HWND__* windowhandle::LookupInRegistry(HWND hwnd)
{
    if (!hwnd || !Windows().live.count(hwnd))
        return nullptr;
    // A fifth hit overwrites the first.
    g_recent[g_nextRecent++ % g_recent.size()] = hwnd;
    return hwnd;
}

std::uint64_t WindowSerial(HWND hwnd)
{
    auto it = Windows().live.find(hwnd);
    // Serials start at 1, so 0 means not registered.
    return it == Windows().live.end() ? 0 : it->second;
}

void RegisterWindow(HWND__* window)
{
    Registry& r = Windows();
    window->m_serial = r.nextSerial++;
    r.live[window] = window->m_serial;
    r.order.push_back(window);
}

void UnregisterWindow(HWND__* window)
{
    Registry& r = Windows();
    r.live.erase(window);
    // Otherwise a dead handle would linger among the recent ones.
    std::replace(windowhandle::g_recent.begin(), windowhandle::g_recent.end(), static_cast<HWND>(window),
                 static_cast<HWND>(nullptr));
    r.order.erase(std::remove(r.order.begin(), r.order.end(), window), r.order.end());
}

std::vector<HWND> LiveWindows()
{
    // Returns a copy, so callers can unregister windows while looping over it.
    return Windows().order;
}
