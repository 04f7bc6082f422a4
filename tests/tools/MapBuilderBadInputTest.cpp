// The map builder program on input made to break it: numbers beyond a
// double, lines across the globe, names of a hundred thousand letters, and
// more data than its memory holds. Each run ends within 10 s and 500 MB,
// with a map or with exit status 1 and a message, never with an abort.
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define BUILDER_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BUILDER_UNDER_ASAN 1
#endif
#endif

namespace {

constexpr int kSecondsAllowed = 10;
constexpr rlim_t kMemoryAllowed = rlim_t(500) << 20;

struct BuilderRun {
    bool finished = false;   // within the time allowed
    int status = -1;         // the exit status; -1 when it did not exit
    int signal = 0;          // the signal that ended it
    std::string messages;    // what it wrote to its error output
};

// Runs the builder on `input` into `folder`, its address space limited to
// `memory` bytes (none under the address sanitizer, which reserves its own).
BuilderRun RunBuilder(const TempDir& dir, const std::string& input, rlim_t memory)
{
    const std::string messages = dir.File("messages.txt");
    const std::string list = dir.File("map/map.QLM");
    const pid_t child = fork();
    if (child == 0) {
#ifndef BUILDER_UNDER_ASAN
        const rlimit limit{memory, memory};
        setrlimit(RLIMIT_AS, &limit);
#else
        (void)memory;
#endif
        const int out = open(messages.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        execl(TOVRIN_MAPBUILDER, TOVRIN_MAPBUILDER, input.c_str(), list.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    BuilderRun run;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kSecondsAllowed);
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            run.messages = TempDir::Read(messages);
            return run;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    run.finished = true;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    run.messages = TempDir::Read(messages);
    return run;
}

std::string Position(double lon, double lat)
{
    return "[" + std::to_string(lon) + ", " + std::to_string(lat) + "]";
}

std::string Feature(const std::string& type, const std::string& coordinates, const std::string& properties)
{
    return R"({"type": "Feature", "properties": )" + properties + R"(, "geometry": {"type": ")" + type +
           R"(", "coordinates": )" + coordinates + "}}";
}

// Two streets of a town and one place, then the features of the case.
std::string Town(const std::vector<std::string>& more)
{
    std::string features =
        Feature("LineString", "[" + Position(11.95, 57.70) + ", " + Position(11.96, 57.70) + "]",
                R"({"name": "Storgatan", "highway": "residential"})") +
        ", " +
        Feature("LineString", "[" + Position(11.955, 57.70) + ", " + Position(11.955, 57.705) + "]",
                R"({"name": "Kyrkogatan", "highway": "residential", "oneway": "yes"})") +
        ", " + Feature("Point", Position(11.957, 57.702), R"({"name": "Domkyrkan", "amenity": "cafe"})");
    for (const std::string& f : more)
        features += ", " + f;
    return R"({"type": "FeatureCollection", "features": [)" + features + "]}";
}

// One line of a million and a half positions: some 40 MB of text that the
// reader makes into more than 200 MB.
std::string HugeLine()
{
    std::string coordinates = "[";
    for (int i = 0; i < 1500000; ++i)
        coordinates += (i ? ", " : "") + Position(11.95 + 1e-7 * (i % 100000), 57.70 + 1e-7 * (i / 100000));
    return Town({Feature("LineString", coordinates + "]", R"({"name": "Long"})")});
}

struct BadInput {
    const char* name;
    std::function<std::string()> text;
    rlim_t memory;
    int status;                            // the exit status expected
    std::vector<const char*> messages;     // each found in the error output
};

void PrintTo(const BadInput& c, std::ostream* os)
{
    *os << c.name;
}

class MapBuilderBadInput : public ::testing::TestWithParam<BadInput> {};

TEST_P(MapBuilderBadInput, EndsInTimeWithAMapOrAMessage)
{
    const BadInput& c = GetParam();
#ifdef BUILDER_UNDER_ASAN
    if (c.memory < kMemoryAllowed)
        GTEST_SKIP() << "the address sanitizer cannot run in a small address space";
#endif
    TempDir dir;
    const BuilderRun run = RunBuilder(dir, dir.Write("input.geojson", c.text()), c.memory);
    ASSERT_TRUE(run.finished) << "still running after " << kSecondsAllowed << " s";
    EXPECT_EQ(run.signal, 0) << run.messages;
    EXPECT_EQ(run.status, c.status) << run.messages;
    for (const char* m : c.messages)
        EXPECT_NE(run.messages.find(m), std::string::npos) << m << " in:\n" << run.messages;
    if (c.status != 0) {
        EXPECT_NE(run.messages.find("no map was written"), std::string::npos) << run.messages;
    }
}

const std::string kGlobe = "[" + Position(-179.9, -80.0) + ", " + Position(179.9, 80.0) + "]";
const std::string kLongName(100000, 'n');

const BadInput kBadInputs[] = {
    {"CoordinateBeyondADouble",
     [] { return Town({Feature("LineString", "[[1e400, 57.7], [11.96, 57.71]]", "{}")}); }, kMemoryAllowed, 1,
     {"feature 3: number overflow", "1e400"}},
    {"PropertyBeyondADouble", [] { return Town({Feature("Point", Position(11.95, 57.7), R"({"name": "x", "ele": -2e999})")}); },
     kMemoryAllowed, 1, {"feature 3: number overflow", "-2e999"}},
    {"LineAcrossTheGlobe",
     [] { return Town({Feature("LineString", kGlobe, R"({"name": "Everywhere", "highway": "primary"})")}); },
     kMemoryAllowed, 0, {"feature 3: outside the map's projection zone"}},
    {"PlaceNearThePole", [] { return Town({Feature("Point", Position(11.95, 89.0), R"({"name": "Pole"})")}); },
     kMemoryAllowed, 0, {"feature 3: outside the map's projection zone"}},
    {"NothingInsideOneZone",
     [] {
         return R"({"type": "FeatureCollection", "features": [)" +
                Feature("LineString", kGlobe, R"({"name": "Everywhere"})") + "]}";
     },
     kMemoryAllowed, 1, {"feature 0: outside the map's projection zone", "no lines or named points"}},
    {"VeryLongNames",
     [] {
         return Town({Feature("LineString", "[" + Position(11.95, 57.701) + ", " + Position(11.96, 57.701) + "]",
                              R"({"name": ")" + kLongName + R"("})"),
                      Feature("Point", Position(11.951, 57.703), R"({"name": ")" + kLongName + R"("})")});
     },
     kMemoryAllowed, 0, {}},
    {"MoreThanMemoryHolds", HugeLine, rlim_t(200) << 20, 1, {"out of memory"}},
};

INSTANTIATE_TEST_SUITE_P(Inputs, MapBuilderBadInput, ::testing::ValuesIn(kBadInputs),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
