#pragma once

// Drawing images of an image list the way disabled commands show them.

#include "platform/ui/winapi/commctrl.h"

// Draws the image as a disabled command's: its dark pixels (darker than
// light grey) embossed, in the 3-D highlight colour one pixel down and to
// the right and in the 3-D shadow colour over it; its light and
// transparent pixels leave the device context as it was. FALSE when the
// list has no such image. (CImageList.h has it on the framework's objects.)
BOOL DrawDisabledImage(HDC hdc, HIMAGELIST himl, int nImage, POINT pt);
