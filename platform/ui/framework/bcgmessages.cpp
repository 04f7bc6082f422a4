/*
 * Gets the three message numbers during static initialization, so other files' static initializers
 * can't rely on them.
 */
#include "platform/ui/framework/bcgmessages.h"

#include "platform/ui/winapi/windowapi.h"

const UINT BCGM_TOOLBARMENU = ::RegisterWindowMessage("BCGM_TOOLBARMENU");
const UINT BCGM_CUSTOMIZEHELP = ::RegisterWindowMessage("BCGM_CUSTOMIZEHELP");
const UINT BCGM_RESETTOOLBAR = ::RegisterWindowMessage("BCGM_RESETTOOLBAR");
