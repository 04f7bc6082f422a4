#pragma once

// The vertices of a line's or region's outline while they are in use: its
// own vertex list (its block locked for the lifetime of the outline and never
// read past its used size, whatever the record's count says), or the outline
// generated from the box of a rectangle or ellipse shape into a temporary
// block that goes with the outline. Points, texts and other objects have
// none.

#include "engine/blocks/BlockLock.h"
#include "engine/blocks/CMemBlock.h"
#include "engine/records/records.h"

#include <optional>

class ObjectOutline {
public:
    explicit ObjectOutline(GRAPHIC_OBJECT* object);
    // A record with its data as stored behind it (count vertices).
    ObjectOutline(const OBJECT_RECORD* record, const void* data);
    ~ObjectOutline();
    ObjectOutline(const ObjectOutline&) = delete;
    ObjectOutline& operator=(const ObjectOutline&) = delete;

    GRAPHIC_VERTEX* Vertices() const { return m_vertices; }
    int Count() const { return m_count; }
    // TRUE when a shape's outline could not get its memory.
    bool Failed() const { return m_failed; }

private:
    void Generate(const OBJECT_RECORD& record);

    std::optional<BlockLock> m_lock;
    CMemBlock m_generated{};
    GRAPHIC_VERTEX* m_vertices = nullptr;
    int m_count = 0;
    bool m_failed = false;
};
