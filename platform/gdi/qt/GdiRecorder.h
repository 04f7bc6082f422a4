#pragma once

// The log of a recording device context: every GDI call made on it, in
// order, with its arguments and the drawing state it was made with (the
// selected pen, brush and font and their descriptions, raster operation,
// background mode, colours). Tests read it where the order and arguments of
// calls are the point, rather than their pixels.

#include "platform/gdi/winapi/wingdi.h"

#include <string>
#include <vector>

class DeviceContext;

struct GdiCall {
    std::string name;         // the function called: "LineTo", "Polyline", "SelectObject", ...
    std::vector<int> args;    // integer arguments in call order; point arrays as their count, then x, y, ...
    std::string text;         // the bytes of a drawn text
    HGDIOBJ pen = nullptr;
    HGDIOBJ brush = nullptr;
    HGDIOBJ font = nullptr;
    LOGPEN logPen{};
    LOGBRUSH logBrush{};
    LOGFONT logFont{};
    int rop2 = 0;
    int bkMode = 0;
    COLORREF textColor = 0;
    COLORREF bkColor = 0;

    // "LineTo(10, 20)", "TextOut(5, 5, \"abc\")".
    std::string ToString() const;
};

class GdiRecorder {
public:
    void Record(const DeviceContext& dc, const char* name, std::vector<int> args, std::string text = {});
    const std::vector<GdiCall>& Calls() const { return m_calls; }
    // The calls as ToString() gives them.
    std::vector<std::string> Lines() const;
    // The calls of one function only.
    std::vector<GdiCall> CallsOf(const std::string& name) const;
    void Clear() { m_calls.clear(); }

private:
    std::vector<GdiCall> m_calls;
};
