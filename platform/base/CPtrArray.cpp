/*
 * Supplies the run-time class data for CPtrArray, with CObject as base.
 */
#include "platform/base/CPtrArray.h"

IMPLEMENT_DYNAMIC(CPtrArray, CObject)
