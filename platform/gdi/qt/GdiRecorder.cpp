/*
 * Keeps a log of GDI calls for later reading. Record stores each call with a copy of the device
 * context's state at that moment, so later selections do not alter older entries; Lines and
 * CallsOf return copies in call order.
 */
#include "platform/gdi/qt/GdiRecorder.h"

#include "platform/gdi/qt/DeviceContext.h"
#include "platform/gdi/qt/GdiBrush.h"
#include "platform/gdi/qt/GdiFont.h"
#include "platform/gdi/winapi/GdiPen.h"

std::string GdiCall::ToString() const
{
    std::string s = name + "(";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i)
            s += ", ";
        s += std::to_string(args[i]);
    }
    // Any name containing "Text" shows its string even when empty, as in TextOut(5, 5, ""), so an
    // empty text can be told from a call without one.
    if (!text.empty() || name.find("Text") != std::string::npos) {
        if (!args.empty())
            s += ", ";
        s += "\"" + text + "\"";
    }
    return s + ")";
}

void GdiRecorder::Record(const DeviceContext& dc, const char* name, std::vector<int> args, std::string text)
{
    GdiCall call;
    call.name = name;
    call.args = std::move(args);
    call.text = std::move(text);
    auto* pen = static_cast<const GdiPen*>(dc.Current(OBJ_PEN));
    auto* brush = static_cast<const GdiBrush*>(dc.Current(OBJ_BRUSH));
    auto* font = static_cast<const GdiFont*>(dc.Current(OBJ_FONT));
    // The handles do not keep their objects alive. Use them for identity; the descriptions copied
    // below stay readable after an object is deleted.
    call.pen = const_cast<GdiPen*>(pen);
    call.brush = const_cast<GdiBrush*>(brush);
    call.font = const_cast<GdiFont*>(font);
    if (pen)
        call.logPen = pen->m_log;
    // For a pattern brush only the style tells of the pattern; its image is not logged.
    if (brush)
        call.logBrush = LOGBRUSH{brush->m_style, brush->m_color, static_cast<std::uintptr_t>(brush->m_hatch)};
    if (font)
        call.logFont = font->m_log;
    call.rop2 = dc.Rop2();
    call.bkMode = dc.BkMode();
    call.textColor = dc.TextColor();
    call.bkColor = dc.BkColor();
    m_calls.push_back(std::move(call));
}

std::vector<std::string> GdiRecorder::Lines() const
{
    std::vector<std::string> out;
    out.reserve(m_calls.size());
    for (const GdiCall& c : m_calls)
        out.push_back(c.ToString());
    return out;
}

std::vector<GdiCall> GdiRecorder::CallsOf(const std::string& name) const
{
    std::vector<GdiCall> out;
    for (const GdiCall& c : m_calls)
        if (c.name == name)
            out.push_back(c);
    return out;
}
