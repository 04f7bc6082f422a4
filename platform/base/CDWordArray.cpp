/*
 * Defines CDWordArray's run-time class record, linked straight to CObject without CArray between.
 */
#include "platform/base/CDWordArray.h"

IMPLEMENT_DYNAMIC(CDWordArray, CObject)
