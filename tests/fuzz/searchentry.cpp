// A search key typed into the search form of a map window: the first byte
// chooses the table of the layer list, the rest is what is typed. The first
// result is then shown on the map and its information opened.

#include "tests/fuzz/FuzzEntries.h"

#include "tests/fuzz/SearchWindow.h"

#include "app/shell/resource.h"

#include "platform/base/ModalHook.h"

#include <string>

void FuzzSearchKeyword(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return;
    SearchWindow& window = SearchWindow::Get();
    ModalHook::Reset();
    window.SelectTable(data[0] % 5);
    window.Type(std::string(reinterpret_cast<const char*>(data + 1), size - 1).c_str());
    window.Form().Search();
    if (window.Results().empty())
        return;
    window.SelectResult(0);
    window.FormCommand(ID_FAVORITE_VIEW);
    window.FormCommand(ID_FAVORITE_INFORMATION);
}
