/*
 * Shows a rubber-band rectangle at screen coordinates, made at the first call and moved by later
 * ones until it is hidden.
 */
#include "platform/ui/winapi/trackingband.h"

#include <QPointer>
#include <QRubberBand>

namespace {

QPointer<QRubberBand>& Band()
{
    static QPointer<QRubberBand> band;
    return band;
}

} // namespace

void ShowTrackingBand(const RECT& screenRect)
{
    QPointer<QRubberBand>& band = Band();
    if (!band) {
        band = new QRubberBand(QRubberBand::Rectangle);
        band->setWindowFlag(Qt::ToolTip);
    }
    band->setGeometry(screenRect.left, screenRect.top, screenRect.right - screenRect.left,
                      screenRect.bottom - screenRect.top);
    band->show();
}

void HideTrackingBand()
{
    QPointer<QRubberBand>& band = Band();
    if (!band)
        return;
    band->hide();
    // Deletion waits for the event loop; clearing the pointer makes the next call start a new
    // band.
    band->deleteLater();
    band = nullptr;
}
