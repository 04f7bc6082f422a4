#include "engine/records/recordcheck.h"

#include "engine/geometry/objectgeometry.h"
#include "engine/records/records.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// A double is finite unless every bit of its exponent is set. The check of
// every value read from a file is most of the cost of opening a layer, so the
// values are tested on their stored bits, two doubles that lie side by side
// at a time (a record's x1 and y1, its x2 and y2, a vertex's x and y), and
// the result is gathered over a whole table without a branch per value.
#if defined(__SSE2__)
class VectorFiniteDoubles {
public:
    // The two doubles in the 16 bytes at pair.
    void AddPair(const BYTE* pair) { m_top = _mm_max_epi16(m_top, Top(pair)); }
    // The x and y of count vertices. Four vertices are put together before
    // they meet the running result, so that they do not wait on each other.
    void AddVertices(const BYTE* vertices, DWORD count)
    {
        DWORD k = 0;
        for (; k + 4 <= count; k += 4) {
            const BYTE* xy = vertices + k * sizeof(GRAPHIC_VERTEX) + offsetof(GRAPHIC_VERTEX, x);
            const __m128i first = _mm_max_epi16(Top(xy), Top(xy + sizeof(GRAPHIC_VERTEX)));
            const __m128i second =
                _mm_max_epi16(Top(xy + 2 * sizeof(GRAPHIC_VERTEX)), Top(xy + 3 * sizeof(GRAPHIC_VERTEX)));
            m_top = _mm_max_epi16(m_top, _mm_max_epi16(first, second));
        }
        for (; k < count; ++k)
            AddPair(vertices + k * sizeof(GRAPHIC_VERTEX) + offsetof(GRAPHIC_VERTEX, x));
    }
    bool AllFinite() const { return _mm_movemask_epi8(_mm_cmpgt_epi16(m_top, _mm_set1_epi16(0x7FEF))) == 0; }

private:
    __m128i Top(const BYTE* pair) const
    {
        return _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pair)), m_topWords);
    }

    // Of each double its top 16 bits are kept, sign cleared: they come to
    // 0x7FF0 or more exactly when every exponent bit is set. The running
    // result holds the highest seen in each half of the 16 bytes.
    __m128i m_topWords = _mm_set1_epi64x(0x7FFF000000000000ll);
    __m128i m_top = _mm_setzero_si128();
};
#endif

class PlainFiniteDoubles {
public:
    void AddPair(const BYTE* pair)
    {
        std::uint64_t first, second;
        std::memcpy(&first, pair, sizeof first);
        std::memcpy(&second, pair + sizeof first, sizeof second);
        m_full |= ((first & Exponent) == Exponent) | ((second & Exponent) == Exponent);
    }
    void AddVertices(const BYTE* vertices, DWORD count)
    {
        for (DWORD k = 0; k < count; ++k)
            AddPair(vertices + k * sizeof(GRAPHIC_VERTEX) + offsetof(GRAPHIC_VERTEX, x));
    }
    bool AllFinite() const { return !m_full; }

private:
    static constexpr std::uint64_t Exponent = 0x7FF0000000000000ull;
    bool m_full = false;
};

static_assert(offsetof(OBJECT_RECORD, y1) == offsetof(OBJECT_RECORD, x1) + sizeof(double)
              && offsetof(OBJECT_RECORD, y2) == offsetof(OBJECT_RECORD, x2) + sizeof(double)
              && offsetof(GRAPHIC_VERTEX, y) == offsetof(GRAPHIC_VERTEX, x) + sizeof(double));

// A vertex list's or a text's data inside its block: at least one vertex or
// text byte, and offset + bytes, both as read, within the block's used size.
bool DataInBlock(const OBJECT_RECORD& record, DWORD dataSize)
{
    return record.dwCount != 0 && record.dwOffset + RecordDataBytes(record) <= dataSize;
}

// A text's header and count bytes that hold a NUL, with a finite reference
// scale.
bool TextHoldsTogether(const OBJECT_RECORD& record, const BYTE* data, DWORD dataSize)
{
    if (!DataInBlock(record, dataSize))
        return false;
    TEXT_HEADER header;
    std::memcpy(&header, data + record.dwOffset, sizeof header);
    return std::memchr(data + record.dwOffset + sizeof header, '\0', record.dwCount) != nullptr
           && std::isfinite(header.dRefScale);
}

// Only the kept bits of a record's type word stay; done in the pass that
// checks the record, so that opening walks each table once.
void KeepTypeBits(BYTE* record, WORD keptTypeBits)
{
    WORD type;
    std::memcpy(&type, record + offsetof(OBJECT_RECORD, wType), sizeof type);
    type &= keptTypeBits;
    std::memcpy(record + offsetof(OBJECT_RECORD, wType), &type, sizeof type);
}

// The point table: every position finite.
template <class FiniteDoubles>
bool PositionsFinite(BYTE* records, DWORD count, WORD keptTypeBits)
{
    FiniteDoubles finite;
    for (DWORD i = 0; i < count; ++i, records += sizeof(OBJECT_RECORD)) {
        finite.AddPair(records + offsetof(OBJECT_RECORD, x1));
        KeepTypeBits(records, keptTypeBits);
    }
    return finite.AllFinite();
}

// The vertices of each vertex list of a table, list by list; the lists lie
// inside the data block.
template <class FiniteDoubles>
void AddEachVertexList(FiniteDoubles& finite, const BYTE* records, DWORD count, const BYTE* data)
{
    for (DWORD i = 0; i < count; ++i, records += sizeof(OBJECT_RECORD)) {
        OBJECT_RECORD record;
        std::memcpy(&record, records, sizeof record);
        if (IsVertexList(record.wType))
            finite.AddVertices(data + record.dwOffset, record.dwCount);
    }
}

// A table with a data block: every box finite, and each vertex list or text
// inside the block with finite values. A record of any other kind has no
// data. The program writes the vertex lists one after the other from the
// start of the block; the vertices of such lists are tested in one run over
// the bytes they cover, those of lists in any other order list by list.
template <class FiniteDoubles>
bool TableHoldsTogether(BYTE* records, DWORD count, const BYTE* data, DWORD dataSize, WORD keptTypeBits)
{
    FiniteDoubles finite;
    bool listsFollowOn = true;
    unsigned long long listsEnd = 0;
    BYTE* next = records;
    for (DWORD i = 0; i < count; ++i, next += sizeof(OBJECT_RECORD)) {
        OBJECT_RECORD record;
        std::memcpy(&record, next, sizeof record);
        finite.AddPair(next + offsetof(OBJECT_RECORD, x1));
        finite.AddPair(next + offsetof(OBJECT_RECORD, x2));
        KeepTypeBits(next, keptTypeBits);
        if (IsVertexList(record.wType)) {
            if (!DataInBlock(record, dataSize))
                return false;
            listsFollowOn &= record.dwOffset == listsEnd;
            listsEnd = record.dwOffset + RecordDataBytes(record);
        } else if (IsText(record.wType) && !TextHoldsTogether(record, data, dataSize)) {
            return false;
        }
    }
    if (listsFollowOn)
        finite.AddVertices(data, static_cast<DWORD>(listsEnd / sizeof(GRAPHIC_VERTEX)));
    else
        AddEachVertexList(finite, records, count, data);
    return finite.AllFinite();
}

// Whether this build has the vector form.
constexpr bool HasVectorRecordCheck()
{
#if defined(__SSE2__)
    return true;
#else
    return false;
#endif
}

RecordCheckForm& Form()
{
    static RecordCheckForm form = HasVectorRecordCheck() ? RecordCheckForm::Vector : RecordCheckForm::Plain;
    return form;
}

} // namespace

void SetRecordCheckForm(RecordCheckForm form) { Form() = HasVectorRecordCheck() ? form : RecordCheckForm::Plain; }

bool PointTableHoldsTogether(BYTE* records, DWORD count, WORD keptTypeBits)
{
#if defined(__SSE2__)
    if (Form() == RecordCheckForm::Vector)
        return PositionsFinite<VectorFiniteDoubles>(records, count, keptTypeBits);
#endif
    return PositionsFinite<PlainFiniteDoubles>(records, count, keptTypeBits);
}

bool RecordTableHoldsTogether(BYTE* records, DWORD count, const BYTE* data, DWORD dataSize, WORD keptTypeBits)
{
#if defined(__SSE2__)
    if (Form() == RecordCheckForm::Vector)
        return TableHoldsTogether<VectorFiniteDoubles>(records, count, data, dataSize, keptTypeBits);
#endif
    return TableHoldsTogether<PlainFiniteDoubles>(records, count, data, dataSize, keptTypeBits);
}
