// tovrin-mapbuilder: builds a Tovrin map from a GeoJSON street network.
//
//   tovrin-mapbuilder [--name NAME] [--places PLACES.geojson] INPUT.geojson FOLDER/STEM.QLM
//
// The map's files go into the folder of the map-list file (MapBuilder.h);
// features that cannot be used are listed with their index and skipped. The
// exit status is 0 when the map was built, 1 when it was not (the folder is
// then as it was; running out of memory is one such case, reported as such),
// 2 for a command line that is not understood.
//
// Label sizes are measured in the program's fonts, so the builder runs in a
// Qt application; it needs no display.

#include "tools/MapBuilder.h"

#include <QGuiApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>

namespace {

void Usage(const char* program)
{
    std::fprintf(stderr,
                 "usage: %s [--name NAME] [--places PLACES.geojson] INPUT.geojson FOLDER/STEM.QLM\n"
                 "  Builds the map STEM.QLM and its layers, database and settings in FOLDER\n"
                 "  from the lines and named points of a GeoJSON feature collection.\n"
                 "  --name NAME      the map's name (at most 82 characters; default STEM)\n"
                 "  --places PLACES  the named points of a second feature collection\n"
                 "                   are places of the map too\n",
                 program);
}

bool ParseArguments(int argc, char** argv, MapBuildOptions& options)
{
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--name") == 0 && i + 1 < argc)
            options.name = argv[++i];
        else if (std::strcmp(argv[i], "--places") == 0 && i + 1 < argc)
            options.places = argv[++i];
        else if (std::strncmp(argv[i], "--", 2) == 0)
            return false;
        else
            files.push_back(argv[i]);
    }
    if (files.size() != 2)
        return false;
    options.input = files[0];
    options.mapList = files[1];
    return true;
}

void PrintSummary(const MapBuildOptions& options, const MapBuildSummary& s, double seconds)
{
    const std::filesystem::path folder = std::filesystem::absolute(options.mapList).parent_path();
    std::printf("%s: %zu ways, %zu places: %zu nodes, %zu segments, %zu links, %zu walkway segments, %zu labels, "
                "%zu rows; %.0f m by %.0f m about %.7f, %.7f\n",
                options.mapList.c_str(), s.ways, s.places, s.nodes, s.segments, s.links, s.walkwaySegments, s.labels,
                s.rows, s.width, s.height, s.centreLon, s.centreLat);
    std::uintmax_t total = 0;
    for (const std::string& file : s.files) {
        std::error_code ec;
        const std::uintmax_t size = std::filesystem::file_size(folder / file, ec);
        total += ec ? 0 : size;
        std::printf("  %-16s %10ju bytes\n", file.c_str(), ec ? std::uintmax_t(0) : size);
    }
    std::printf("  %-16s %10ju bytes, built in %.2f s\n", "together", total, seconds);
    if (!s.copyright.empty())
        std::printf("The input's notice, to go beside the map: %s\n", s.copyright.c_str());
}

// Memory held back for the unwinding after an allocation fails: the JSON
// reader's documents take memory apart with memory of their own, and a
// destructor that cannot get it ends the program. The first failure lets go
// of the reserve and reports the failure all the same.
constexpr std::size_t kUnwindReserve = 64u << 20;
char* g_unwindReserve = nullptr;

void OnAllocationFailure()
{
    delete[] g_unwindReserve;
    g_unwindReserve = nullptr;
    throw std::bad_alloc();
}

int BuildFromCommandLine(int argc, char** argv)
{
    MapBuildOptions options;
    if (!ParseArguments(argc, argv, options)) {
        Usage(argv[0]);
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);

    const auto start = std::chrono::steady_clock::now();
    MapBuilder builder;
    std::string error;
    const bool built = builder.Build(options, error);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (const SourceMessage& m : builder.Messages()) {
        const char* file = m.file == 1 ? options.places.c_str() : options.input.c_str();
        if (m.feature >= 0)
            std::fprintf(stderr, "%s: feature %d: %s\n", file, m.feature, m.text.c_str());
        else
            std::fprintf(stderr, "%s: %s\n", file, m.text.c_str());
    }
    if (!built) {
        std::fprintf(stderr, "%s: %s; no map was written\n", options.mapList.c_str(), error.c_str());
        return 1;
    }
    PrintSummary(options, builder.Summary(), seconds);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // The builder catches what runs out within a build; this is for what
    // runs out around it, in the start of the fonts or in the report.
    try {
        g_unwindReserve = new char[kUnwindReserve];
        std::set_new_handler(OnAllocationFailure);
        return BuildFromCommandLine(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "%s: out of memory; no map was written\n", argc > 0 ? argv[0] : "tovrin-mapbuilder");
        return 1;
    }
}
