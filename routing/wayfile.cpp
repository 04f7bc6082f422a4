#include "routing/wayfile.h"

#include <cmath>
#include <cstring>

namespace {

template <typename T>
void Put(std::vector<BYTE>& out, const T& value)
{
    static_assert(std::is_trivially_copyable_v<T>);
    const BYTE* p = reinterpret_cast<const BYTE*>(&value);
    out.insert(out.end(), p, p + sizeof(T));
}

template <typename T>
void PutArray(std::vector<BYTE>& out, const std::vector<T>& values)
{
    Put(out, static_cast<LONG>(values.size()));
    for (const T& v : values)
        Put(out, v);
}

// Reads the fields of a way file one after the other, never past its end.
class WayReader {
public:
    WayReader(const BYTE* data, std::size_t size) : m_data(data), m_size(size) {}

    template <typename T>
    bool Get(T* value)
    {
        if (m_size - m_at < sizeof(T))
            return false;
        std::memcpy(value, m_data + m_at, sizeof(T));
        m_at += sizeof(T);
        return true;
    }

    // A count and that many records; false when the count is negative or
    // the records would run past the end of the file.
    template <typename T>
    bool GetArray(std::vector<T>* values)
    {
        LONG count = 0;
        if (!Get(&count) || count < 0)
            return false;
        if (static_cast<std::size_t>(count) > (m_size - m_at) / sizeof(T))
            return false;
        values->resize(static_cast<std::size_t>(count));
        if (count == 0)
            return true; // an empty vector has no storage to copy into
        std::memcpy(values->data(), m_data + m_at, values->size() * sizeof(T));
        m_at += values->size() * sizeof(T);
        return true;
    }


private:
    const BYTE* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

bool IsFinite(double x, double y) { return std::isfinite(x) && std::isfinite(y); }

// A position of a known kind, on exactly one node or one line (of the graph,
// when a check is given), at a finite point.
bool PositionHoldsTogether(const ROUTE_POSITION& p, const WayPositionCheck& onGraph, CString* why)
{
    if (p.bKind < ROUTE_START || p.bKind > ROUTE_RELATION) {
        why->Format("a route position of unknown kind %d", p.bKind);
        return false;
    }
    const bool onNode = p.nNode >= 0 && p.nLine == -1;
    const bool onLine = p.nNode == -1 && p.nLine >= 0;
    if (!onNode && !onLine) {
        why->Format("a route position on node %ld and line %ld", static_cast<long>(p.nNode),
                    static_cast<long>(p.nLine));
        return false;
    }
    if (!IsFinite(p.x, p.y)) {
        *why = "a route position without a finite point";
        return false;
    }
    return !onGraph || onGraph(p, why);
}

} // namespace

std::vector<BYTE> FormatWayFile(const WayFileContent& content)
{
    std::vector<BYTE> out;
    Put(out, content.header);
    const LONG method = content.header.nMethod;
    if (method == static_cast<LONG>(ROUTE_METHOD_RELATION)) {
        PutArray(out, content.positions);
        PutArray(out, content.vertices);
    } else if (WayMethodHasBody(method)) {
        Put(out, content.distance);
        Put(out, content.crossings);
        PutArray(out, content.positions);
        PutArray(out, content.points);
    }
    return out;
}

BOOL ParseWayFile(const BYTE* data, std::size_t size, const WayPositionCheck& onGraph, WayFileContent* out,
                  CString* why)
{
    WayReader reader(data, size);
    WayFileContent content;
    if (!reader.Get(&content.header)) {
        *why = "shorter than the 12 bytes of a way file header";
        return FALSE;
    }
    const LONG method = content.header.nMethod;
    bool counted = true;
    if (method == static_cast<LONG>(ROUTE_METHOD_RELATION)) {
        counted = reader.GetArray(&content.positions) && reader.GetArray(&content.vertices);
    } else if (WayMethodHasBody(method)) {
        counted = reader.Get(&content.distance) && reader.Get(&content.crossings)
            && reader.GetArray(&content.positions) && reader.GetArray(&content.points);
    }
    if (!counted) {
        *why = "its counts do not fit the length of the file";
        return FALSE;
    }
    // Bytes after the counted data (other writers leave some) are ignored.
    for (const ROUTE_POSITION& p : content.positions)
        if (!PositionHoldsTogether(p, onGraph, why))
            return FALSE;
    for (const CDoublePoint& p : content.points) {
        if (!IsFinite(p.x, p.y)) {
            *why = "a route point that is not finite";
            return FALSE;
        }
    }
    for (const GRAPHIC_VERTEX& v : content.vertices) {
        if (!IsFinite(v.x, v.y)) {
            *why = "a result vertex that is not finite";
            return FALSE;
        }
    }
    *out = std::move(content);
    return TRUE;
}
