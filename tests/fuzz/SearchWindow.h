#pragma once

// One map window with its search bar over a small map of three layers and a
// real attribute database (the search bar tests' map), opened once for the
// process: the search and the favourites entries act on it as a user does.

#include "tests/app/SearchBarFixture.h"

class SearchWindow : public SearchBarTest {
public:
    // The window of the process, opened at the first call.
    static SearchWindow& Get();

    ~SearchWindow() override { TearDown(); }
    void TestBody() override {}

    using SearchBarTest::Form;
    using SearchBarTest::FormCommand;
    using SearchBarTest::OutBar;
    using SearchBarTest::Results;
    using SearchBarTest::SelectResult;
    using SearchBarTest::SelectTable;
    using SearchBarTest::Type;

private:
    SearchWindow();
};
