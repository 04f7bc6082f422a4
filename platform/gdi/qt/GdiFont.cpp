/*
 * Turns a LOGFONT plus a device height and width into a QFont with its measurements. Realize looks
 * first in the font's own list, then in a process-wide list of recent results, and only then
 * builds a font through BaseFont and CellRatio. A real font enters both lists; an estimate enters
 * only the font's own, so it is never handed to another logical font.
 */
#include "platform/gdi/qt/GdiFont.h"

#include "platform/gdi/qt/fontfaces.h"

#include <QGuiApplication>
#include <QHash>

#include <list>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int kDefaultCellHeight = 16;
constexpr int kMaxPixelSize = 32767;

QFont BaseFont(const GdiFont& f)
{
    QFont font;
    font.setFamilies({ResolveFontFamily(f.m_log.lfFaceName, f.m_log.lfPitchAndFamily, f.m_log.lfCharSet)});
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    // Zero and negative weights become FW_NORMAL; the rest are held to 1..1000, the range QFont
    // accepts.
    const int weight = f.m_log.lfWeight <= 0 ? FW_NORMAL : std::clamp<int>(f.m_log.lfWeight, 1, 1000);
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setItalic(f.m_log.lfItalic != 0);
    font.setUnderline(f.m_log.lfUnderline != 0);
    font.setStrikeOut(f.m_log.lfStrikeOut != 0);
    return font;
}

// Cell height (ascent + descent) per pixel of em height for one face and style.
double CellRatio(const QFont& base)
{
    static QHash<QString, double> cache;
    // The key is taken before the probe's size is set, so one measurement serves every height of a
    // face and style. Measuring at 1000 pixels keeps rounding out of the ratio: ascent 905 and
    // descent 212 give 1.117.
    const QString key = base.key();
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    QFont probe = base;
    probe.setPixelSize(1000);
    QFontMetricsF m(probe);
    double ratio = (m.ascent() + m.descent()) / 1000.0;
    // Written as a negation so that NaN fails it too. Realize divides by the ratio, so a face with
    // unusable metrics counts as 1.0.
    if (!(ratio > 0.1 && ratio < 10.0))
        ratio = 1.0;
    cache.insert(key, ratio);
    return ratio;
}

// The real fonts made last, by LOGFONT and device size.
class RealizedCache {
public:
    std::shared_ptr<const RealizedFont> Find(const LOGFONT& lf, int h, int w)
    {
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            // The whole structure is compared byte by byte, including whatever follows the end of
            // the face name; a difference there only costs a new font.
            if (it->height == h && it->width == w && std::memcmp(&it->log, &lf, sizeof lf) == 0) {
                // Moving the hit to the front keeps the list in order of last use. splice relinks
                // the node, so the iterator is still valid on the next line.
                m_entries.splice(m_entries.begin(), m_entries, it);
                return it->font;
            }
        }
        return nullptr;
    }

    // Does not look for an equal entry, so call it only after Find has failed. The 65th entry
    // pushes out the one unused for longest; logical fonts that hold it keep it alive through
    // their shared_ptr.
    void Add(const LOGFONT& lf, int h, int w, std::shared_ptr<const RealizedFont> font)
    {
        m_entries.push_front({lf, h, w, std::move(font)});
        if (m_entries.size() > kSize)
            m_entries.pop_back();
    }

private:
    static constexpr std::size_t kSize = 64;
    struct Entry {
        LOGFONT log;
        int height;
        int width;
        std::shared_ptr<const RealizedFont> font;
    };
    std::list<Entry> m_entries;
};

RealizedCache& SharedFonts()
{
    static RealizedCache cache;
    return cache;
}

}  // namespace

bool FontsAvailable() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

double RealizedFont::Advance(const QString& text) const
{
    // An estimate has no metrics and counts the average width for each UTF-16 unit.
    if (metrics)
        return metrics->horizontalAdvance(text);
    return double(text.size()) * aveCharWidth;
}

GdiFont::GdiFont(const LOGFONT& lf) : HGDIOBJ__(OBJ_FONT), m_log(lf)
{
    // The face name need not be terminated within its field.
    m_log.lfFaceName[LF_FACESIZE - 1] = '\0';
    // Must follow the termination above, since the name is read as a C string.
    m_encoding = TextEncodingForFont(m_log.lfFaceName, m_log.lfCharSet);
}

const RealizedFont& GdiFont::Realize(int deviceHeight, int deviceWidth) const
{
    const bool fonts = FontsAvailable();
    // An estimate stops matching once fonts can be had, and a real font is then added behind it.
    // Entries are not removed, and each font is a separate heap object, so references returned
    // earlier stay valid as the vector grows.
    for (const Entry& e : m_realized)
        if (e.height == deviceHeight && e.width == deviceWidth && (!fonts || !e.font->IsEstimate()))
            return *e.font;
    if (fonts) {
        if (auto shared = SharedFonts().Find(m_log, deviceHeight, deviceWidth)) {
            m_realized.push_back({deviceHeight, deviceWidth, shared});
            return *shared;
        }
    }

    auto real = std::make_shared<RealizedFont>();
    real->encoding = m_encoding;
    if (!fonts) {
        // Typical proportions of a text face, until real fonts can be had.
        const int cell = deviceHeight < 0 ? static_cast<int>(std::lround(-deviceHeight * 1.15))
                                          : (deviceHeight == 0 ? kDefaultCellHeight : deviceHeight);
        // For height -20 the cell is 23, so ascent is 18, descent 5, pixel size 20, internal
        // leading 3 and, with no width asked for, average width 10.
        real->ascent = static_cast<int>(std::lround(cell * 0.8));
        real->descent = cell - real->ascent;
        real->pixelSize = deviceHeight < 0 ? -deviceHeight : static_cast<int>(std::lround(cell / 1.15));
        real->internalLeading = std::max(0, cell - real->pixelSize);
        real->aveCharWidth = std::max(1, deviceWidth != 0 ? std::abs(deviceWidth) : real->pixelSize / 2);
        real->maxCharWidth = real->aveCharWidth * 2;
        m_realized.push_back({deviceHeight, deviceWidth, real});
        return *real;
    }

    QFont font = BaseFont(*this);
    int pixelSize;
    if (deviceHeight < 0) {
        // INT32_MIN has no positive counterpart in an int, so it is not negated.
        pixelSize = deviceHeight == INT32_MIN ? kMaxPixelSize : -deviceHeight;
    } else {
        const int cell = deviceHeight == 0 ? kDefaultCellHeight : deviceHeight;
        // A cell of 16 with a ratio of 1.117 gives 14.3, so 14 pixels of em height.
        pixelSize = static_cast<int>(std::lround(cell / CellRatio(font)));
    }
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    font.setPixelSize(pixelSize);
    if (deviceWidth != 0) {
        // The unstretched width has to be measured at the final pixel size. A requested width of
        // 12 over a natural 8 gives a stretch of 150 percent; the sign of the width is ignored.
        const double natural = QFontMetricsF(font).averageCharWidth();
        if (natural > 0) {
            const double stretch = 100.0 * std::abs(double(deviceWidth)) / natural;
            font.setStretch(static_cast<int>(std::clamp(std::lround(stretch), 1L, 4000L)));
        }
    }

    real->font = font;
    // Comes after the stretch, because the metrics describe the font as it is when they are made.
    // Their presence also marks the font as real.
    real->metrics.emplace(font);
    const QFontMetricsF& m = *real->metrics;
    real->pixelSize = pixelSize;
    real->ascent = static_cast<int>(std::lround(m.ascent()));
    real->descent = static_cast<int>(std::lround(m.descent()));
    real->internalLeading = std::max(0, real->Height() - pixelSize);
    real->externalLeading = std::max(0, static_cast<int>(std::lround(m.leading())));
    real->aveCharWidth = static_cast<int>(std::lround(m.averageCharWidth()));
    real->maxCharWidth = static_cast<int>(std::lround(m.maxWidth()));
    // Judged from the face actually found, which may differ from the pitch the LOGFONT asked for.
    real->fixedPitch = m.horizontalAdvance(QLatin1Char('i')) == m.horizontalAdvance(QLatin1Char('W'));
    SharedFonts().Add(m_log, deviceHeight, deviceWidth, real);
    m_realized.push_back({deviceHeight, deviceWidth, real});
    return *real;
}
