#pragma once

// A fixture for the drawing exports: a 100 x 100 recording memory DC (white,
// clip box 0, 0, 100, 100), an empty pen table and a plain current pen at the
// start of every test, and helpers to load a style library and read back the
// drawing calls.

#include "kavel/kavel.h"
#include "kavel/pentable.h"

#include "tests/kavel/styleBytes.h"

#include "tests/support/RecordingDC.h"
#include "platform/gdi/winapi/wingdi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

class DrawingTest : public testing::Test {
protected:
    void SetUp() override
    {
        QLFreeStyleLib();
        ReleasePens();
        m_dc.ClearCalls();
    }
    void TearDown() override
    {
        ReleasePens();
        QLFreeStyleLib();
    }

    HDC Hdc() const { return m_dc.m_hDC; }

    // Every pen of the table deleted, and the current pen made plain.
    void ReleasePens()
    {
        while (kavel::PenCount() > 0)
            QLDeleteObject(kavel::PenTableEntry(0).hPen);
        QLSelectObject(Hdc(), ::GetStockObject(BLACK_PEN));
    }

    // The library becomes these records (made with stylebytes::Record).
    static void UseLibrary(std::initializer_list<std::string> records)
    {
        std::vector<STYLE_RECORD> styles(records.size());
        std::size_t i = 0;
        for (const std::string& r : records)
            std::memcpy(&styles[i++], r.data(), sizeof(STYLE_RECORD));
        QLSetStyleLib(styles.data(), static_cast<int>(styles.size()));
    }

    // A new pen of pen style `style` selected into the DC; the calls recorded
    // so far are dropped.
    HPEN SelectPen(int style, float scale = 1.0f, int width = 1, COLORREF colour = RGB(0, 0, 255))
    {
        HPEN pen = QLCreatePen(style, width, colour, scale);
        QLSelectObject(Hdc(), pen);
        m_dc.ClearCalls();
        return pen;
    }

    // The drawing calls recorded since the last clear, as text.
    std::vector<std::string> Drawn() const
    {
        static const char* const drawing[] = {"MoveToEx", "LineTo", "Polyline", "Polygon", "Arc", "Ellipse", "Rectangle"};
        std::vector<std::string> lines;
        for (const GdiCall& call : m_dc.Calls())
            for (const char* name : drawing)
                if (call.name == name)
                    lines.push_back(call.ToString());
        return lines;
    }

    POINT DcPosition() const
    {
        POINT p{};
        ::GetCurrentPositionEx(Hdc(), &p);
        return p;
    }

    RecordingDC m_dc{100, 100};
};

using Lines = std::vector<std::string>;
