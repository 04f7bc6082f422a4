#pragma once

// The quick-view bar's imaging kit: one 24-bit image of the overview's size
// that the program keeps while the bar is set up, and the painter of the
// bar's animated frame.
//
// The frame is drawn as "marching ants": its outline pixels, walked clockwise
// from the top-left corner, alternate between runs of four black and four
// white pixels, and the pattern step (0 to 7) shifts the runs by one pixel
// along the outline, so that stepping once per timer tick makes the ants
// walk. Every outline pixel is painted at every step (no XOR), so the frame
// stays visible over any overview and painting it twice changes nothing.

#include "platform/base/CRect.h"
#include "platform/base/CSize.h"
#include "platform/base/wintypes.h"

class CDC;

// Number of pattern steps; the step is taken modulo this.
inline constexpr int FRAME_PATTERN_STEPS = 8;

// Makes the image (replacing an earlier one); FALSE when the size is empty
// or memory runs out, and then there is no image.
BOOL CreateFrameImage(int width, int height);
// Frees the image; nothing when there is none.
void FreeFrameImage();
// The image's size; 0 x 0 when there is none.
CSize GetFrameImageSize();

// Paints the outline of the frame (the pixels from left to right - 1 and top
// to bottom - 1, as a rectangle with a one-pixel pen draws it) with the
// pattern at the step; pixels outside `clip` are left alone. An empty frame
// paints nothing.
void PaintAnimatedFrame(CDC* pDC, const CRect& frame, const CRect& clip, int step);

// The colour of the outline pixel at a distance along the outline at the
// step (black or white).
COLORREF FramePatternColor(int distance, int step);
