#pragma once

// The spin buttons of the property dialogs: coordinates run from 0 to 32767
// in steps of 25 once held for a second; widths from 1 to 32767 in steps
// of 1.

#include "platform/base/wintypes.h"

class CSpinButtonCtrl;
class CWnd;

void SetUpCoordinateSpin(CSpinButtonCtrl& spin, UINT id, CWnd* pDialog);
void SetUpWidthSpin(CSpinButtonCtrl& spin, UINT id, CWnd* pDialog);
