// tovrin-mapbuilder: reads a GeoJSON street network and reports the map that
// it makes: the features it skips and why, and the size of the network.
//
//   tovrin-mapbuilder INPUT.geojson

#include "tools/StreetLabels.h"
#include "tools/StreetNetwork.h"
#include "tools/geojson.h"
#include "tools/vnitext.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s INPUT.geojson\n", argv[0]);
        return 2;
    }
    const std::string input = argv[1];
    SourceData data;
    std::string error;
    if (!ReadGeoJsonFile(input, data, error)) {
        std::fprintf(stderr, "%s: %s\n", input.c_str(), error.c_str());
        return 1;
    }
    StreetNetwork network;
    const bool built = network.Build(data, data.messages, error);
    for (const SourceMessage& m : data.messages)
        std::fprintf(stderr, "%s: feature %d: %s\n", input.c_str(), m.feature, m.text.c_str());
    if (!built) {
        std::fprintf(stderr, "%s: %s\n", input.c_str(), error.c_str());
        return 1;
    }
    std::vector<std::string> names;
    for (const StreetSegment& s : network.Segments())
        names.push_back(Utf8ToVni(data.tags[data.ways[s.way].tags].name));
    const std::vector<LabelPlacement> labels = PlaceStreetLabels(network, names);
    std::printf("%zu ways, %zu places: %zu nodes, %zu segments, %zu links, %zu street labels; "
                "%.0f m by %.0f m about %.7f, %.7f\n",
                data.ways.size(), data.places.size(), network.Nodes().size(), network.Segments().size(),
                network.Links().size(), labels.size(), network.Width(), network.Height(), network.CentreLon(),
                network.CentreLat());
    return 0;
}
