/*
 * Stores and hands back one shared provider pointer.
 */
#include "platform/gdi/windowdc.h"

namespace {

// Not copied, so the struct must outlive its installation.
const WindowDcProvider* g_provider = nullptr;

}  // namespace

void SetWindowDcProvider(const WindowDcProvider* provider) { g_provider = provider; }

const WindowDcProvider* GetWindowDcProvider() { return g_provider; }
