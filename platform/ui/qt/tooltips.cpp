/*
 * Shows or hides Qt's tooltip at a screen point, after converting the text.
 */
#include "platform/ui/winapi/tooltips.h"

#include "platform/ui/qt/windowsystem.h"

#include <QToolTip>

void ShowToolTip(int x, int y, LPCSTR lpszText)
{
    QToolTip::showText(QPoint(x, y), windowsystem::TextToQt(lpszText));
}

void HideToolTip()
{
    QToolTip::hideText();
}
