#include "tests/fuzz/SearchWindow.h"

#include "tests/fuzz/FuzzSession.h"

SearchWindow& SearchWindow::Get()
{
    // Kept to the end of the process: the window outlives every input.
    static SearchWindow* window = [] {
        auto* kept = new SearchWindow;
        ReleaseAtSessionEnd([kept] { delete kept; });
        return kept;
    }();
    return *window;
}

SearchWindow::SearchWindow()
{
    SetUp();
    Open();
}
