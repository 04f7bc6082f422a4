/*
 * Registers three messages by name during static initialisation; equal names get equal numbers
 * session-wide.
 */
#include "platform/ui/bcgmessages.h"

#include "platform/ui/windowapi.h"

const UINT BCGM_TOOLBARMENU = ::RegisterWindowMessage("BCGM_TOOLBARMENU");
const UINT BCGM_CUSTOMIZEHELP = ::RegisterWindowMessage("BCGM_CUSTOMIZEHELP");
const UINT BCGM_RESETTOOLBAR = ::RegisterWindowMessage("BCGM_RESETTOOLBAR");
