/*
 * Defines CByteArray's run-time class record, linked straight to CObject without CArray between.
 */
#include "platform/base/CByteArray.h"

IMPLEMENT_DYNAMIC(CByteArray, CObject)
