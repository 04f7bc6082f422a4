// Reading the vertices of many small objects through blocks: each object in
// a block of its own (lock, take the pointer, read, unlock per object: the
// worst case, as for working objects), and a whole layer table in one block
// locked once per pass (as drawing and routing read a layer). The reference
// reads the same vertices from plain vectors; the ratios are the cost of the
// movable-memory lock.
#include "engine/blocks/CMemBlock.h"
#include "engine/records/records.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int Objects = 2000;
constexpr int VerticesPerObject = 12;

std::vector<GRAPHIC_VERTEX> MakeVertices(int object)
{
    std::vector<GRAPHIC_VERTEX> v(VerticesPerObject);
    for (int i = 0; i < VerticesPerObject; ++i)
        v[i] = GRAPHIC_VERTEX{WORD(i == 0), double(object + i), double(object - i)};
    return v;
}

void BM_ReferencePlainVectors(benchmark::State& state)
{
    std::vector<std::vector<GRAPHIC_VERTEX>> objects;
    for (int o = 0; o < Objects; ++o)
        objects.push_back(MakeVertices(o));
    for (auto _ : state) {
        double sum = 0;
        for (const auto& v : objects)
            for (const GRAPHIC_VERTEX& p : v)
                sum += p.x + p.y;
        benchmark::DoNotOptimize(sum);
    }
}

void BM_LockedBlocks(benchmark::State& state)
{
    std::vector<CMemBlock> blocks(Objects, CMemBlock{});
    for (int o = 0; o < Objects; ++o) {
        const std::vector<GRAPHIC_VERTEX> v = MakeVertices(o);
        blocks[o].m_dwUsedSize = VerticesPerObject * sizeof(GRAPHIC_VERTEX);
        CMemBlock::Alloc(&blocks[o]);
        CMemBlock::Write(&blocks[o], 0, v.data(), blocks[o].m_dwUsedSize);
    }
    for (auto _ : state) {
        double sum = 0;
        for (CMemBlock& block : blocks) {
            CMemBlock::Lock(&block);
            const auto* v = CMemBlock::GetPointerAs<GRAPHIC_VERTEX>(&block);
            const int n = static_cast<int>(block.m_dwUsedSize / sizeof(GRAPHIC_VERTEX));
            for (int i = 0; i < n; ++i)
                sum += v[i].x + v[i].y;
            CMemBlock::Unlock(&block);
        }
        benchmark::DoNotOptimize(sum);
    }
    for (CMemBlock& block : blocks)
        CMemBlock::Free(&block);
}

void BM_OneLockedTable(benchmark::State& state)
{
    CMemBlock table{};
    CMemBlock::Init(&table);
    for (int o = 0; o < Objects; ++o) {
        const std::vector<GRAPHIC_VERTEX> v = MakeVertices(o);
        CMemBlock::AppendBytes(&table, v.data(), VerticesPerObject * sizeof(GRAPHIC_VERTEX));
    }
    for (auto _ : state) {
        double sum = 0;
        CMemBlock::Lock(&table);
        const auto* v = CMemBlock::GetPointerAs<GRAPHIC_VERTEX>(&table);
        for (int o = 0; o < Objects; ++o)
            for (int i = 0; i < VerticesPerObject; ++i)
                sum += v[o * VerticesPerObject + i].x + v[o * VerticesPerObject + i].y;
        CMemBlock::Unlock(&table);
        benchmark::DoNotOptimize(sum);
    }
    CMemBlock::Free(&table);
}

} // namespace

BENCHMARK(BM_ReferencePlainVectors);
BENCHMARK(BM_LockedBlocks);
BENCHMARK(BM_OneLockedTable);
