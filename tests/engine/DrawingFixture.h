#pragma once

// What the drawing tests of the map engine share: a recording memory DC
// (white, clip box the whole bitmap) with the stock black pen and white
// brush, an empty pen table and style library in Kavel, symbol and pattern
// folders in a fresh temporary folder, and working objects that free
// themselves.

#include "engine/folders.h"
#include "engine/geometry/objectgeometry.h"
#include "engine/records/records.h"

#include "kavel/kavel.h"
#include "kavel/pentable.h"

#include "tests/support/TempDir.h"

#include "tests/support/RecordingDC.h"
#include "platform/gdi/winapi/wingdi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

struct V {
    double x, y;
    WORD flags = 0;
};

// Vertices of one part each starting with the part flag.
inline std::vector<GRAPHIC_VERTEX> Part(std::initializer_list<V> points)
{
    std::vector<GRAPHIC_VERTEX> out;
    for (const V& p : points)
        out.push_back(GRAPHIC_VERTEX{static_cast<WORD>(out.empty() ? VERTEX_PART_START : p.flags), p.x, p.y});
    return out;
}

inline std::vector<GRAPHIC_VERTEX> Join(std::vector<GRAPHIC_VERTEX> a, const std::vector<GRAPHIC_VERTEX>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A working object that frees its data when it goes.
struct Object {
    GRAPHIC_OBJECT o;
    explicit Object(WORD type)
    {
        std::memset(&o, 0, sizeof o);
        o.record.wType = type;
    }
    Object(WORD type, const std::vector<GRAPHIC_VERTEX>& vertices) : Object(type)
    {
        SetData(vertices.data(), vertices.size() * sizeof(GRAPHIC_VERTEX));
        o.record.dwCount = static_cast<DWORD>(vertices.size());
    }
    // A rectangle or ellipse shape over a box.
    Object(WORD type, double x1, double y1, double x2, double y2) : Object(type)
    {
        o.record.x1 = x1;
        o.record.y1 = y1;
        o.record.x2 = x2;
        o.record.y2 = y2;
    }
    ~Object() { FreeGraphicObject(&o); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    void SetData(const void* bytes, std::size_t n)
    {
        o.data.m_dwUsedSize = static_cast<DWORD>(n);
        CMemBlock::Alloc(&o.data);
        CMemBlock::Lock(&o.data);
        std::memcpy(CMemBlock::GetPointer(&o.data), bytes, n);
        CMemBlock::Unlock(&o.data);
    }
    GRAPHIC_OBJECT* get() { return &o; }
    GRAPHIC_OBJECT* operator->() { return &o; }
};

// A text's data: its TEXT_HEADER (Arial) followed by the text and its NUL.
inline std::vector<BYTE> TextData(const char* text, LONG height, double refScale = 1.0, LONG orientation = 0,
                                  COLORREF colour = RGB(0, 0, 0))
{
    TEXT_HEADER header{};
    header.dRefScale = refScale;
    header.crColor = colour;
    header.lf.lfHeight = height;
    header.lf.lfWeight = FW_NORMAL;
    header.lf.lfOrientation = orientation;
    std::strcpy(header.lf.lfFaceName, "Arial");
    std::vector<BYTE> data(sizeof header + std::strlen(text) + 1, 0);
    std::memcpy(data.data(), &header, sizeof header);
    std::memcpy(data.data() + sizeof header, text, std::strlen(text));
    return data;
}

inline OBJECT_RECORD TextRecord(double x, double y, const std::vector<BYTE>& data)
{
    OBJECT_RECORD record{};
    record.wType = TYPE_TEXT;
    record.x1 = x;
    record.y1 = y;
    record.dwCount = static_cast<DWORD>(data.size() - sizeof(TEXT_HEADER));
    return record;
}

class DrawingFixture : public testing::Test {
protected:
    static constexpr int Width = 200;
    static constexpr int Height = 200;

    void SetUp() override
    {
        ResetKavel();
        // Through the library, so its current pen is plain again.
        m_oldPen = QLSelectObject(m_dc.m_hDC, ::GetStockObject(BLACK_PEN));
        m_oldBrush = m_dc.SelectObject(::GetStockObject(WHITE_BRUSH));
        m_dc.ClearCalls();
        const std::string folder = m_dir.Path() + "/";
        std::strncpy(g_szSymbolDir, folder.c_str(), FOLDER_BUFFER_SIZE - 1);
        std::strncpy(g_szPatternDir, folder.c_str(), FOLDER_BUFFER_SIZE - 1);
    }
    void TearDown() override
    {
        m_dc.SelectObject(m_oldPen);
        m_dc.SelectObject(m_oldBrush);
        ResetKavel();
        g_szSymbolDir[0] = '\0';
        g_szPatternDir[0] = '\0';
    }

    static void ResetKavel()
    {
        while (kavel::PenCount() > 0)
            QLDeleteObject(kavel::PenTableEntry(0).hPen);
        QLFreeStyleLib();
    }

    // One library style: a dash over the first `dash` units of each `period`.
    static void UseDashedStyle(int period, int dash)
    {
        STYLE_RECORD style{};
        style.nElementCount = 1;
        style.wPeriod = static_cast<WORD>(period);
        style.elements[0].bKind = STYLE_SEGMENT;
        style.elements[0].bCount = 2;
        style.elements[0].x[1] = static_cast<signed char>(dash);
        QLSetStyleLib(&style, 1);
    }

    COLORREF Pixel(int x, int y) const { return m_dc.GetPixel(x, y); }
    // Pixels of the colour in the rectangle [left, right) x [top, bottom).
    int CountPixels(COLORREF colour, int left = 0, int top = 0, int right = Width, int bottom = Height) const
    {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                n += (m_dc.GetPixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
        return n;
    }
    // The calls of one function as text.
    std::vector<std::string> Calls(const std::string& name) const
    {
        std::vector<std::string> out;
        for (const GdiCall& call : m_dc.CallsOf(name))
            out.push_back(call.ToString());
        return out;
    }
    void Fill(COLORREF colour)
    {
        RECT all{0, 0, Width, Height};
        m_dc.FillSolidRect(&all, colour);
        m_dc.ClearCalls();
    }

    TempDir m_dir;
    RecordingDC m_dc{Width, Height};
    HGDIOBJ m_oldPen = nullptr;
    HGDIOBJ m_oldBrush = nullptr;
};
