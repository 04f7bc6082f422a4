#pragma once

// A logical font (the LOGFONT it was made from) and the real fonts it
// becomes on devices, one per device height, made on first use and kept
// while the font lives. Real fonts are also shared between logical fonts
// made from the same LOGFONT, since drawing code makes a font per label.
//
// Windows' height rules: lfHeight < 0 asks for that character (em) height,
// lfHeight > 0 for that cell height (ascent + descent), 0 for the default
// cell height of 16 pixels. lfWidth != 0 stretches the font to that average
// character width. The escapement turns both the baseline and the glyphs
// (GDI's compatible mode: the orientation is not read). Text is drawn without
// anti-aliasing, hinting or kerning, so widths measured on any device add up
// as drawn.
//
// Qt's fonts need a GUI application. Before one exists (a library that makes
// a printer DC while it loads) a font is an estimate from its height, which
// measures roughly and draws nothing; it is made real once the application
// exists.

#include "platform/gdi/winapi/GdiObject.h"
#include "platform/gdi/qt/textencoding.h"
#include "platform/gdi/winapi/wingdi.h"

#include <QFont>
#include <QFontMetricsF>

#include <memory>
#include <optional>
#include <vector>

struct RealizedFont {
    QFont font;
    std::optional<QFontMetricsF> metrics;   // none for an estimate
    int pixelSize = 0;
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int externalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    bool fixedPitch = false;
    TextEncoding encoding = TextEncoding::Windows1252;

    bool IsEstimate() const { return !metrics.has_value(); }
    int Height() const { return ascent + descent; }
    // Width of a text in device pixels.
    double Advance(const QString& text) const;
};

struct GdiFont : HGDIOBJ__ {
    explicit GdiFont(const LOGFONT& lf);

    // The font for a device, for the LOGFONT height and width already turned
    // into device pixels (keeping the height's sign).
    const RealizedFont& Realize(int deviceHeight, int deviceWidth) const;

    LOGFONT m_log;
    TextEncoding m_encoding;

private:
    struct Entry {
        int height;
        int width;
        std::shared_ptr<const RealizedFont> font;
    };
    mutable std::vector<Entry> m_realized;
};

// Whether Qt's fonts can be used: a GUI application exists.
bool FontsAvailable();
