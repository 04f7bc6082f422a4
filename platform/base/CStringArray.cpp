/*
 * Supplies the run-time class data for CStringArray, with CObject as base.
 */
#include "platform/base/CStringArray.h"

IMPLEMENT_DYNAMIC(CStringArray, CObject)
