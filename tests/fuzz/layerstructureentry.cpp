// A layer built from the input so that its counts always agree with its
// blocks and every record points inside its data: the reader takes it, and
// the input reaches drawing, picking and the geometry behind them.
//
// Input: up to 1024 bytes of header (signature and counts are set here),
// then ten 16-bit sizes, each taken below 256 (records of the tables and
// style overrides, vertices of the two vertex blocks, bytes of the text
// block), then the blocks' bytes in file order; what the input lacks is
// zero.

#include "tests/fuzz/FuzzEntries.h"

#include "tests/fuzz/FuzzSession.h"
#include "tests/fuzz/LayerExercise.h"

#include "engine/documents/CEditLayerDoc.h"
#include "engine/geometry/objectgeometry.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

class InputReader {
public:
    InputReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    void Take(void* out, std::size_t n)
    {
        if (n == 0)
            return;
        const std::size_t have = std::min(n, m_size - m_at);
        if (have)
            std::memcpy(out, m_data + m_at, have);
        std::memset(static_cast<std::uint8_t*>(out) + have, 0, n - have);
        m_at += have;
    }
    unsigned Small()
    {
        std::uint16_t value = 0;
        Take(&value, sizeof value);
        return value;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

// Vertex and text blocks keep room for one object of any kind (a table may
// hold records of another class), so that no record needs to lose its data.
constexpr DWORD MinTextBytes = sizeof(TEXT_HEADER) + 8;
constexpr DWORD MinVertices = (MinTextBytes + sizeof(GRAPHIC_VERTEX) - 1) / sizeof(GRAPHIC_VERTEX);

struct Block {
    std::vector<std::uint8_t> bytes;
    template <class T> T* As() { return reinterpret_cast<T*>(bytes.data()); }
};

// Points a vertex-list or text record at data inside its block.
void FitRecord(OBJECT_RECORD* record, std::vector<std::uint8_t>& data)
{
    OBJECT_RECORD r;
    std::memcpy(&r, record, sizeof r);
    const DWORD size = static_cast<DWORD>(data.size());
    if (IsVertexList(r.wType)) {
        const DWORD vertices = size / sizeof(GRAPHIC_VERTEX);
        r.dwCount = 1 + r.dwCount % vertices;
        r.dwOffset = static_cast<DWORD>((r.dwOffset % (vertices - r.dwCount + 1)) * sizeof(GRAPHIC_VERTEX));
    } else if (IsText(r.wType)) {
        const DWORD room = size - sizeof(TEXT_HEADER);
        r.dwCount = 1 + r.dwCount % room;
        r.dwOffset %= size - sizeof(TEXT_HEADER) - r.dwCount + 1;
        data[r.dwOffset + sizeof(TEXT_HEADER) + r.dwCount - 1] = 0;
    }
    std::memcpy(record, &r, sizeof r);
}

} // namespace

void FuzzLayerStructure(const std::uint8_t* data, std::size_t size)
{
    InputReader in(data, size);
    LAYER_HEADER header;
    in.Take(&header, sizeof header);
    const CLayerDoc fresh;
    std::memcpy(header.szSignature, fresh.m_header.szSignature, sizeof header.szSignature);
    std::memcpy(header.szVersion, fresh.m_header.szVersion, sizeof header.szVersion);

    // The blocks in file order: point, line, region and text tables, line and
    // region vertices, text data, point, line and region style overrides.
    const std::size_t unit[LAYER_BLOCK_COUNT] = {
        sizeof(OBJECT_RECORD), sizeof(OBJECT_RECORD), sizeof(OBJECT_RECORD), sizeof(OBJECT_RECORD),
        sizeof(GRAPHIC_VERTEX), sizeof(GRAPHIC_VERTEX), 1, sizeof(POINT_STYLE), sizeof(LINE_STYLE),
        sizeof(REGION_STYLE)};
    unsigned counts[LAYER_BLOCK_COUNT];
    for (unsigned& count : counts)
        count = in.Small() % 256;
    counts[4] = std::max<unsigned>(counts[4], MinVertices);
    counts[5] = std::max<unsigned>(counts[5], MinVertices);
    counts[6] = std::max<unsigned>(counts[6], MinTextBytes);
    Block blocks[LAYER_BLOCK_COUNT];
    for (int b = 0; b < LAYER_BLOCK_COUNT; ++b) {
        blocks[b].bytes.resize(counts[b] * unit[b]);
        in.Take(blocks[b].bytes.data(), blocks[b].bytes.size());
    }
    for (int table = 1; table <= 3; ++table) {
        std::vector<std::uint8_t>& target = blocks[table + 3].bytes;
        for (unsigned i = 0; i < counts[table]; ++i)
            FitRecord(blocks[table].As<OBJECT_RECORD>() + i, target);
    }

    header.dwPointCount = counts[0];
    header.dwLineCount = counts[1];
    header.dwRegionCount = counts[2];
    header.dwTextCount = counts[3];
    header.dwLineVertexBytes = static_cast<DWORD>(blocks[4].bytes.size());
    header.dwRegionVertexBytes = static_cast<DWORD>(blocks[5].bytes.size());
    header.dwTextBytes = static_cast<DWORD>(blocks[6].bytes.size());
    header.dwPointStyleCount = counts[7];
    header.dwLineStyleCount = counts[8];
    header.dwRegionStyleCount = counts[9];

    std::vector<std::uint8_t> file(sizeof header);
    std::memcpy(file.data(), &header, sizeof header);
    for (const Block& block : blocks)
        file.insert(file.end(), block.bytes.begin(), block.bytes.end());
    const std::string path = WriteFuzzFile("structured.glb", file.data(), file.size());
    CEditLayerDoc doc;
    if (doc.OnOpenDocument(path.c_str()))
        ExerciseLayer(doc);
}
