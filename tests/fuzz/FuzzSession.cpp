/*
 * Sets up what the fuzz entries share in one process: the Qt application, one temporary folder and
 * a list of release callbacks. StartFuzzSession creates the first two once, and later calls return
 * at once. Entries write their input into the folder and register what they keep, which
 * EndFuzzSession then releases.
 */
#include "tests/fuzz/FuzzSession.h"

#include "tests/fuzz/FuzzEntries.h"

#include "tests/support/TempDir.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

TempDir& Folder()
{
    static TempDir folder;
    return folder;
}

} // namespace

void StartFuzzSession(int* argc, char*** argv)
{
    static bool started = false;
    if (started)
        return;
    started = true;
    // The last argument 0 keeps a platform already set in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The application lives as long as the process and is never destroyed:
    // Qt's own exit handlers run after it would be, and the fuzzer ends the
    // process through exit. Qt keeps argc by reference.
    static int qtArgc = 1;
    static char* qtArgv[] = {argc && *argc > 0 ? (*argv)[0] : const_cast<char*>("fuzz"), nullptr};
    static QApplication* application = new QApplication(qtArgc, qtArgv);
    (void)application;
    Folder();
}

namespace {

std::vector<std::function<void()>>& Releases()
{
    static std::vector<std::function<void()>> releases;
    return releases;
}

} // namespace

void ReleaseAtSessionEnd(std::function<void()> release) { Releases().push_back(std::move(release)); }

void EndFuzzSession()
{
    auto& releases = Releases();
    // Newest first, so something registered later is released before what it may depend on.
    for (auto it = releases.rbegin(); it != releases.rend(); ++it)
        (*it)();
    releases.clear();
}

std::string FuzzFilePath(const std::string& name) { return Folder().File(name); }

std::string WriteFuzzFile(const std::string& name, const std::uint8_t* data, std::size_t size)
{
    const std::string path = FuzzFilePath(name);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        std::abort();
    if (size && std::fwrite(data, 1, size, f) != size)
        std::abort();
    std::fclose(f);
    return path;
}


bool SplitTwoFileInput(const std::uint8_t* data, std::size_t size, TwoFileInput* out)
{
    std::uint32_t firstSize = 0;
    if (size < sizeof firstSize)
        return false;
    std::memcpy(&firstSize, data, sizeof firstSize);
    data += sizeof firstSize;
    size -= sizeof firstSize;
    // Compared with the bytes left after the count: a 10-byte input may claim 6, leaving the
    // second file empty, but not 7. The parts point into the input and are not copied.
    if (firstSize > size)
        return false;
    *out = TwoFileInput{data, firstSize, data + firstSize, size - firstSize};
    return true;
}
