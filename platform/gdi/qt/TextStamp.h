#pragma once

// Text far larger than the part of it a device context shows: a map's point
// symbol can be a character thousands of pixels high, centred on a point in
// a window of a few hundred. Qt's painter spends on such a character in
// proportion to its whole size (turned, many times more than upright), so
// one symbol can cost milliseconds and a layer of them seconds.
//
// The stamp draws the character once, with the same painter call, into an
// image of the part around the shown area, and copies from that image for
// every later drawing of the same text in the same font, angle and colour
// whose shown part the image covers. Shifting text by whole pixels shifts
// Qt's pixels with it, so what reaches the device is exactly what drawing
// the text there would give.
//
// Kept: solid text of a non-antialiased font on a raster image, under the
// painter's clip. Left out: anything else (the caller draws as usual).

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QString>

class TextStamp {
public:
    // What the caller would draw: `text` at `origin` in `font` and `colour`,
    // the painter turned by `angle` degrees (counter-clockwise) about the
    // device pixel `ref`; `ink` holds every pixel the text can reach, in
    // device pixels, and `shown` the device pixels that can change.
    struct Text {
        QString text;
        QFont font;
        QColor colour;
        double angle = 0.0;
        QPointF origin;
        QPoint ref;
        QRect ink;
        QRect shown;
    };

    // The one stamp of the program (drawing happens on the user-interface
    // thread only).
    static TextStamp& Shared();
    // Whether stamps are used; only tests and benchmarks, to draw the same
    // text without them, turn them off.
    static void Use(bool use);

    // Whether a text that reaches at most `pixels` pixels may be drawn
    // through a stamp, so that a caller can spare laying out the many texts
    // too small for one.
    static bool MayPay(double pixels);

    // Draws the text through the painter (its transform the identity, its
    // clip the device context's) when a stamp pays: when the text reaches
    // far more pixels than are shown. False, having drawn nothing, when not.
    bool Draw(QPainter& painter, const Text& text);

private:
    bool Holds(const Text& text, const QRect& need) const;
    // Draws the text into the image over `area` (relative to the text's
    // reference pixel).
    void Render(const Text& text, const QRect& area);

    QImage m_image;
    QRect m_covered; // what m_image holds, relative to the reference pixel
    QString m_text;
    QFont m_font;
    QColor m_colour;
    double m_angle = 0.0;
    QPointF m_origin;
};
