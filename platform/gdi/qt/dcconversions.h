#pragma once

// Conversions between the device context's values (logical coordinates,
// colours, brushes) and device pixels and Qt's types, shared by the files
// that implement DeviceContext.

#include "platform/gdi/qt/DeviceContext.h"

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <cstdint>

inline constexpr std::int64_t kCoordLimit = std::int64_t(1) << 29;

inline int ClampCoord(std::int64_t v) { return static_cast<int>(std::clamp(v, -kCoordLimit, kCoordLimit)); }

inline int RoundCoord(double v)
{
    if (!(v == v))
        return 0;
    return ClampCoord(std::llround(std::clamp(v, -1e15, 1e15)));
}

inline std::uint32_t ToPixel(COLORREF c)
{
    return 0xFF000000u | (std::uint32_t(GetRValue(c)) << 16) | (std::uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}

inline COLORREF FromPixel(std::uint32_t p) { return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF); }

inline QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// Colours given as palette entries or palette-relative are taken as RGB.
inline COLORREF PlainColor(COLORREF c) { return c & 0x00FFFFFF; }

inline bool Is32Bit(const QImage& img)
{
    const QImage::Format f = img.format();
    return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 || f == QImage::Format_ARGB32_Premultiplied;
}

QBrush QtBrush(const GdiBrush* b, COLORREF text, COLORREF back);

// The device pixels of a logical rectangle, whichever way the mapping turns it.
QRect DeviceRect(const DeviceContext& dc, const RECT& r);
