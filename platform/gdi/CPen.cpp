/*
 * Supplies the run-time class data that CPen's declaration asks for.
 */
#include "platform/gdi/CPen.h"

IMPLEMENT_DYNAMIC(CPen, CGdiObject)
