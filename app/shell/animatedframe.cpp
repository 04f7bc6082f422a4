/*
 * Keeps one shared image and paints a two-colour outline pattern. CreateFrameImage, FreeFrameImage
 * and GetFrameImageSize work on the same pointer and size, which change together.
 * PaintAnimatedFrame keeps no state: it numbers the outline pixels, and FramePatternColor turns
 * each number and the step into black or white.
 */
#include "app/shell/animatedframe.h"

#include "platform/gdi/framework/CBitmap.h"
#include "platform/gdi/framework/CDC.h"

namespace {

// Made on demand and never destroyed with the program's statics, so that
// it goes before the drawing system does (FreeFrameImage).
CBitmap*& FrameImage()
{
    static CBitmap* image = nullptr;
    return image;
}

CSize& FrameImageExtent()
{
    static CSize size(0, 0);
    return size;
}

void PaintPixel(CDC* pDC, int x, int y, const CRect& clip, int distance, int step)
{
    if (x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom)
        pDC->SetPixelV(x, y, FramePatternColor(distance, step));
}

} // namespace

BOOL CreateFrameImage(int width, int height)
{
    FreeFrameImage();
    if (width <= 0 || height <= 0)
        return FALSE;
    auto* image = new CBitmap;
    if (!image->CreateBitmap(width, height, 1, 24, nullptr)) {
        delete image;
        return FALSE;
    }
    FrameImage() = image;
    FrameImageExtent() = CSize(width, height);
    return TRUE;
}

void FreeFrameImage()
{
    delete FrameImage();
    FrameImage() = nullptr;
    FrameImageExtent() = CSize(0, 0);
}

CSize GetFrameImageSize()
{
    return FrameImageExtent();
}

COLORREF FramePatternColor(int distance, int step)
{
    // Adding FRAME_PATTERN_STEPS keeps the phase from going negative. At step 1, distance 0 gives
    // phase 7, white, and distances 1 to 4 give 0 to 3, black: the run has moved on by one.
    const int phase = (distance + FRAME_PATTERN_STEPS - step % FRAME_PATTERN_STEPS) % FRAME_PATTERN_STEPS;
    return phase < FRAME_PATTERN_STEPS / 2 ? RGB(0, 0, 0) : RGB(255, 255, 255);
}

void PaintAnimatedFrame(CDC* pDC, const CRect& frame, const CRect& clip, int step)
{
    if (!pDC || frame.right <= frame.left || frame.bottom <= frame.top)
        return;
    const int right = frame.right - 1;
    const int bottom = frame.bottom - 1;
    // Counts clipped pixels too, so the pattern does not depend on the clip.
    int distance = 0;
    // Clockwise: the top edge, the right edge, the bottom edge backwards,
    // the left edge upwards; each corner once.
    for (int x = frame.left; x <= right; ++x)
        PaintPixel(pDC, x, frame.top, clip, distance++, step);
    for (int y = frame.top + 1; y <= bottom; ++y)
        PaintPixel(pDC, right, y, clip, distance++, step);
    // Without this test a frame one pixel high would have its row painted twice, the second time
    // with other distances.
    if (bottom > frame.top)
        for (int x = right - 1; x >= frame.left; --x)
            PaintPixel(pDC, x, bottom, clip, distance++, step);
    if (right > frame.left)
        for (int y = bottom - 1; y > frame.top; --y)
            PaintPixel(pDC, frame.left, y, clip, distance++, step);
}
