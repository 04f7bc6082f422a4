#pragma once

// The image lists of commctrl.h as Qt's widgets show them.

#include "platform/ui/winapi/commctrl.h"

#include <QPixmap>

// The picture of image i with its transparent parts; a null pixmap for none.
QPixmap ImageListIcon(HIMAGELIST himl, int i);
