#pragma once

// A white memory bitmap to draw on, without the recording of the test DC, so
// that many inputs can be drawn one after the other.

#include "platform/gdi/framework/CDC.h"

class MemoryDC : public CDC {
public:
    MemoryDC(int width, int height);
    ~MemoryDC() override;
    MemoryDC(const MemoryDC&) = delete;
    MemoryDC& operator=(const MemoryDC&) = delete;

private:
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_oldBitmap = nullptr;
};
