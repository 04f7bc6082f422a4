#include "tests/fuzz/SearchWindow.h"

SearchWindow& SearchWindow::Get()
{
    // Kept to the end of the process: the window outlives every input.
    static SearchWindow* window = new SearchWindow;
    return *window;
}

SearchWindow::SearchWindow()
{
    SetUp();
    Open();
}
