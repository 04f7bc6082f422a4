#pragma once

// A map delivered in maps/, opened as the program opens it: a copy of its
// folder in a temporary folder of its own, so that it is opened where it was
// not built, as an installed map is, and nothing can touch the original.

#include "app/map/CMapListDoc.h"

#include "routing/CTopoLayerProcessDoc.h"

#include "platform/base/CDWordArray.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class DeliveredMap : public ::testing::Test {
protected:
    // Copies maps/<folder> once for the suite, and removes the copy.
    static void CopyMap(const char* folder);
    static void RemoveCopy();

    // Opens <folder>/<folder>.QLM; its walkways are layer 1, its street
    // layer layer 2.
    void OpenMap(const char* folder);

    // The attribute row's graphic id of every segment whose key matches the
    // typed text as the search matches it, in name order.
    std::vector<DWORD> StreetLines(const char* typed);
    // The start node of the first segment of a street found by its name.
    DWORD StreetNode(const char* typed);
    // The ends of every segment of a street found by its name.
    std::vector<DWORD> StreetNodes(const char* typed);
    // Every street segment of the map is drawn with the arrows of its
    // direction bits: one-way in the sense of its vertices with pen style
    // -76, against them with -77, and no other with either.
    void ExpectArrowsFollowTheGraph();
    // The length of a path of nodes, each step along the cheapest link
    // between its two nodes; a step without a link fails the test.
    double LinkedLength(const CDWordArray& path);
    // The road graph holds the ways a car may use, by the class in each
    // named segment's row: every street is a road, and the walkway layer
    // holds the footways and steps.
    void ExpectOnlyRoadsInTheGraph();
    // The route view draws a route in red masked into what lies below
    // (R2_MASKPEN): over every colour a line of the map is drawn in, the
    // route's pixels differ from the line's by at least half the range.
    void ExpectTheRouteToStandOutFromEveryLine();

    static TempDir* s_dir;
    static std::string s_folder;
    CMapListDoc m_map;
    CTopoLayerProcessDoc* m_streets = nullptr;
    CEditLayerDoc* m_walkways = nullptr;
};
