#include "platform/gdi/qt/TextStamp.h"

#include <QTransform>

#include <algorithm>

namespace {

// Text reaching fewer pixels is drawn as it is: Qt draws it quickly enough.
constexpr long long MinInkPixels = 512LL * 512;
// A stamp is made only when the text reaches this many times the pixels
// that are shown.
constexpr long long StampGain = 4;
// The most pixels a stamp holds beyond the shown part, so that the shown
// parts of nearby drawings (the points of one layer) come from one stamp.
constexpr long long MaxStampPixels = 4LL * 1024 * 1024;

bool& StampsUsed()
{
    static bool used = true;
    return used;
}

long long Pixels(const QRect& r) { return r.isEmpty() ? 0 : 1LL * r.width() * r.height(); }

// The part to stamp for a shown part `need`: `need` grown by its own size
// on every side, less where the stamp would grow too large, within `ink`.
QRect StampArea(const QRect& need, const QRect& ink)
{
    for (int margin = std::max(need.width(), need.height()); margin > 0; margin /= 2) {
        const QRect area = need.adjusted(-margin, -margin, margin, margin) & ink;
        if (Pixels(area) <= MaxStampPixels)
            return area;
    }
    return need;
}

} // namespace

TextStamp& TextStamp::Shared()
{
    // Never destroyed: its font and image would go after Qt's font and
    // image machinery at the program's end.
    static TextStamp* stamp = new TextStamp;
    return *stamp;
}

void TextStamp::Use(bool use) { StampsUsed() = use; }

bool TextStamp::MayPay(double pixels) { return StampsUsed() && pixels >= static_cast<double>(MinInkPixels); }

bool TextStamp::Draw(QPainter& painter, const Text& text)
{
    const QRect need = text.ink & text.shown;
    if (!StampsUsed() || Pixels(text.ink) < MinInkPixels || Pixels(text.ink) < StampGain * Pixels(need))
        return false;
    // Nothing of the text is shown: nothing to draw.
    if (need.isEmpty())
        return true;
    const QRect relative = need.translated(-text.ref);
    if (!Holds(text, relative))
        Render(text, StampArea(relative, text.ink.translated(-text.ref)));
    painter.drawImage(need.topLeft(), m_image, relative.translated(-m_covered.topLeft()));
    return true;
}

bool TextStamp::Holds(const Text& text, const QRect& need) const
{
    return !m_image.isNull() && m_covered.contains(need) && m_text == text.text && m_font == text.font
           && m_colour == text.colour && m_angle == text.angle && m_origin == text.origin;
}

void TextStamp::Render(const Text& text, const QRect& area)
{
    m_image = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
    m_image.fill(Qt::transparent);
    {
        QPainter painter(&m_image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        // The caller's transform moved by whole pixels: the reference pixel
        // lands where the area's corner is off it.
        QTransform transform;
        transform.translate(-area.left(), -area.top());
        transform.rotate(-text.angle);
        painter.setTransform(transform);
        painter.setFont(text.font);
        painter.setPen(text.colour);
        painter.drawText(text.origin, text.text);
    }
    m_covered = area;
    m_text = text.text;
    m_font = text.font;
    m_colour = text.colour;
    m_angle = text.angle;
    m_origin = text.origin;
}
