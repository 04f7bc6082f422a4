#pragma once

// Shared pieces of the route data file tests: a progress display that a test
// scripts (which poll presses Cancel), a clock that a test moves, and reading
// the sections of a written file.

#include "routing/CTopoLayerProcessDoc.h"
#include "routing/RouteBuildProgress.h"
#include "routing/RouteFileBuilder.h"
#include "routing/routefilerecords.h"

#include "platform/base/ModalHook.h"
#include "platform/base/msgbox.h"

#include "tests/support/TempDir.h"
#include "tests/support/TopologyFixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

class ScriptedProgress : public RouteBuildProgress {
public:
    BOOL Begin() override
    {
        ++begun;
        return canBegin;
    }
    void SetStatusText(const char* text) override { statuses.emplace_back(text); }
    void SetProgressRange(int lower, int upper) override { ranges.emplace_back(lower, upper); }
    void SetProgressPos(int position) override { positions.push_back(position); }
    BOOL IsCancelRequested() override { return ++polls == cancelAtPoll; }
    void End() override { ++ended; }

    BOOL canBegin = TRUE;
    int cancelAtPoll = 0; // 1 for the first poll; 0 never
    int polls = 0;
    int begun = 0;
    int ended = 0;
    std::vector<std::string> statuses;
    std::vector<std::pair<int, int>> ranges;
    std::vector<int> positions;
};

// A route data file read back: its header and sections.
struct RouteFileImage {
    explicit RouteFileImage(const std::string& bytes) : bytes(bytes)
    {
        if (bytes.size() >= sizeof header)
            std::memcpy(&header, bytes.data(), sizeof header);
    }
    template <class T>
    T At(unsigned long long offset) const
    {
        T value{};
        if (offset + sizeof(T) <= bytes.size())
            std::memcpy(&value, bytes.data() + offset, sizeof(T));
        return value;
    }
    DWORD N() const { return header.dwNodeCount; }
    double Distance(DWORD i, DWORD j) const
    {
        return At<double>(header.dwDistanceOffset + 8ull * (std::size_t(i) * N() + j));
    }
    DWORD Next(DWORD i, DWORD j) const { return At<DWORD>(header.dwNextNodeOffset + 4ull * (std::size_t(i) * N() + j)); }
    ROUTE_LINK_INDEX List(DWORD i) const { return At<ROUTE_LINK_INDEX>(header.dwLinkIndexOffset + 8ull * i); }

    std::string bytes;
    ROUTE_FILE_HEADER header{};
};

class RouteFileTest : public ::testing::Test {
protected:
    void SetUp() override { ModalHook::Reset(); }
    void TearDown() override { ModalHook::Reset(); }

    CTopoLayerProcessDoc& Open(const char* name = "roads.glt")
    {
        doc = roads.SaveAndOpen(dir.File(name));
        EXPECT_TRUE(doc);
        return *doc;
    }
    // A build with the scripted display and a clock 30 seconds on at every
    // reading, so that every row of the resumable build polls Cancel.
    int Build(bool resumable, const std::string& path)
    {
        RouteFileBuilder builder(*doc, progress);
        builder.SetClock([this] { return clock += 30; });
        return resumable ? builder.BuildResumable(path.c_str()) : builder.BuildInMemory(path.c_str());
    }
    // Random streets between n nodes with whole costs, so that every sum is
    // exact and both searches find the very same distances.
    void AddRandomGraph(int n, int streets, unsigned seed)
    {
        std::mt19937 random(seed);
        for (int i = 0; i < n; ++i)
            roads.AddNode(static_cast<double>(random() % 1000), static_cast<double>(random() % 1000));
        const WORD directions[] = {DIR_FORWARD | DIR_BACKWARD, DIR_FORWARD | DIR_BACKWARD, DIR_FORWARD, DIR_BACKWARD};
        for (int s = 0; s < streets; ++s) {
            const int a = static_cast<int>(random() % n);
            int b = static_cast<int>(random() % (n - 1));
            b += b >= a;
            roads.AddStreet(a, b, directions[random() % 4], 1.0 + static_cast<double>(random() % 9));
        }
    }
    static bool Exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }
    std::string Work(const char* extension) const { return dir.File(std::string("roads") + extension); }

    TempDir dir;
    TopologyFixture roads;
    std::unique_ptr<CTopoLayerProcessDoc> doc;
    ScriptedProgress progress;
    long long clock = 0;
};
