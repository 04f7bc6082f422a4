/*
 * Supplies the pen's runtime class information, with CGdiObject as base.
 */
#include "platform/gdi/framework/CPen.h"

IMPLEMENT_DYNAMIC(CPen, CGdiObject)
