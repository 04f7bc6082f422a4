// What the test binaries of the sanitizer build ask of the sanitizers. They
// are read by the sanitizers' run-time at start-up, so a suite started by
// hand behaves as it does under ctest.

extern "C" {

// Tests of failing allocations ask for more than the sanitizer hands out:
// they get the null pointer the program is written for.
const char* __asan_default_options()
{
    return "allocator_may_return_null=1:detect_leaks=1";
}

const char* __ubsan_default_options()
{
    return "print_stacktrace=1";
}

// Records that live as long as the process, by design: the window layer's
// menus and accelerator tables (kept by the windows and templates that hold
// their handles, as on the original, where the system frees them at exit),
// and the engine's device-point buffer, which grows and is kept for every
// later drawing. Each block of movable memory still held at exit is reported
// otherwise: the table that holds them goes at exit before the leak check.
const char* __lsan_default_suppressions()
{
    return "leak:platform/ui/qt/menuapi.cpp\n"
           "leak:platform/ui/winapi/accelerators.cpp\n"
           "leak:LockPointBuffer\n"
           "leak:AllocPointBuffer\n"
           // The print library's engine keeps its printer's device context
           // and the printer blocks it is handed for the whole process.
           "leak:CPrintEngine::UpdatePrinterDC\n"
           "leak:CMapListView::ReleasePrinterHandles\n";
}

} // extern "C"
