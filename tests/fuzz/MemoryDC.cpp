/*
 * Holds a white bitmap selected into a memory device context, and selects the old one back before
 * deleting its own.
 */
#include "tests/fuzz/MemoryDC.h"

#include "platform/gdi/winapi/wingdi.h"

MemoryDC::MemoryDC(int width, int height)
{
    Attach(::CreateCompatibleDC(nullptr));
    m_bitmap = ::CreateCompatibleBitmap(m_hDC, width, height);
    m_oldBitmap = ::SelectObject(m_hDC, m_bitmap);
    ::PatBlt(m_hDC, 0, 0, width, height, WHITENESS);
}

MemoryDC::~MemoryDC()
{
    ::SelectObject(m_hDC, m_oldBitmap);
    ::DeleteObject(m_bitmap);
}
