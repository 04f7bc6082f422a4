/*
 * Attaches a dialog's spin buttons to their objects and sets range and step.
 */
#include "jx/propertyspins.h"

#include "platform/ui/framework/CSpinButtonCtrl.h"
#include "platform/ui/winapi/commctrl.h"

namespace {

void SetUp(CSpinButtonCtrl& spin, UINT id, CWnd* pDialog, int lower, UINT step)
{
    // Without such a control in the dialog, range and step stay unset.
    if (!spin.SubclassDlgItem(id, pDialog))
        return;
    spin.SetRange32(lower, 32767);
    UDACCEL accel{1, step};
    spin.SetAccel(1, &accel);
}

}  // namespace

void SetUpCoordinateSpin(CSpinButtonCtrl& spin, UINT id, CWnd* pDialog) { SetUp(spin, id, pDialog, 0, 25); }

void SetUpWidthSpin(CSpinButtonCtrl& spin, UINT id, CWnd* pDialog) { SetUp(spin, id, pDialog, 1, 1); }
