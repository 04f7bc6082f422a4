/*
 * Keeps one process-wide list of opened shared objects and works out the user's language from the
 * environment. LoadLibrary adds a record to the list, FreeLibrary takes it out again, and both
 * FreeLibrary and LoadString look a handle up there before using it. A handle the list does not
 * hold sends LoadString to the program's own strings. The language part shares no state with this:
 * the first locale variable with a value is cut to its language code and matched against a fixed
 * table.
 */
#include "platform/base/modules.h"

#include "platform/base/resources.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct LoadedLibrary {
    void* handle;
    const StringResource* strings; // nullptr when the library exports none
};

std::vector<LoadedLibrary*>& Libraries()
{
    static std::vector<LoadedLibrary*> libraries;
    return libraries;
}

// The handle is only compared with the listed pointers, not followed, so null or a foreign handle
// can be passed in and gives nullptr.
LoadedLibrary* FindLibrary(HMODULE module)
{
    auto& all = Libraries();
    auto it = std::find(all.begin(), all.end(), static_cast<LoadedLibrary*>(module));
    return it == all.end() ? nullptr : *it;
}

// A library's strings end with the first entry without a text; a table
// longer than this is taken as not ended and read no further.
constexpr int kMaxLibraryStrings = 65536;

const char* FindLibraryString(const LoadedLibrary& library, UINT id)
{
    if (!library.strings)
        return nullptr;
    // The count is tested before the entry is read, so no entry past the limit is touched. When an
    // id occurs twice, the first entry wins.
    for (int i = 0; i < kMaxLibraryStrings && library.strings[i].text; ++i)
        if (library.strings[i].id == id)
            return library.strings[i].text;
    return nullptr;
}

struct LanguageCode {
    const char* code; // ISO 639-1
    WORD primary;
};

// The languages whose Windows ids the program's language files are named by.
constexpr LanguageCode kLanguages[] = {
    {"af", 0x36}, {"sq", 0x1C}, {"ar", 0x01}, {"eu", 0x2D}, {"be", 0x23}, {"bg", 0x02}, {"ca", 0x03},
    {"zh", 0x04}, {"hr", 0x1A}, {"cs", 0x05}, {"da", 0x06}, {"nl", 0x13}, {"en", 0x09}, {"et", 0x25},
    {"fo", 0x38}, {"fa", 0x29}, {"fi", 0x0B}, {"fr", 0x0C}, {"de", 0x07}, {"el", 0x08}, {"he", 0x0D},
    {"hu", 0x0E}, {"is", 0x0F}, {"id", 0x21}, {"it", 0x10}, {"ja", 0x11}, {"ko", 0x12}, {"lv", 0x26},
    {"lt", 0x27}, {"no", 0x14}, {"nb", 0x14}, {"nn", 0x14}, {"pl", 0x15}, {"pt", 0x16}, {"ro", 0x18},
    {"ru", 0x19}, {"sr", 0x1A}, {"sk", 0x1B}, {"sl", 0x24}, {"es", 0x0A}, {"sv", 0x1D}, {"th", 0x1E},
    {"tr", 0x1F}, {"uk", 0x22}, {"vi", 0x2A},
};

constexpr LANGID kEnglishUS = 0x0409;
constexpr WORD kSubLangDefault = 1;
constexpr WORD kSubLangSerbianLatin = 2;

} // namespace

HMODULE LoadLibrary(LPCSTR lpLibFileName)
{
    if (!lpLibFileName || !*lpLibFileName)
        return nullptr;
    void* handle = ::dlopen(lpLibFileName, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return nullptr;
    // A library without the export still loads, with strings left null. Opening the same file
    // twice makes two records, and each needs its own FreeLibrary.
    auto* library = new LoadedLibrary{handle, static_cast<const StringResource*>(::dlsym(handle, STRING_TABLE_EXPORT))};
    Libraries().push_back(library);
    return library;
}

BOOL FreeLibrary(HMODULE hLibModule)
{
    LoadedLibrary* library = FindLibrary(hLibModule);
    if (!library)
        return FALSE;
    std::erase(Libraries(), library);
    ::dlclose(library->handle);
    delete library;
    return TRUE;
}

int LoadString(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax)
{
    if (!lpBuffer || cchBufferMax <= 0)
        return 0;
    const LoadedLibrary* library = FindLibrary(hInstance);
    // An id missing from a loaded library is not looked for in the program's table; it gives an
    // empty text.
    const char* text = library ? FindLibraryString(*library, uID) : FindStringResource(uID);
    if (!text)
        text = "";
    // One byte is held back for the NUL: "Hello" into a buffer of 4 copies "Hel" and returns 3.
    const std::size_t length = std::min(std::strlen(text), static_cast<std::size_t>(cchBufferMax - 1));
    std::memcpy(lpBuffer, text, length);
    lpBuffer[length] = '\0';
    return static_cast<int>(length);
}

LANGID LangIdOfLocaleName(const char* localeName)
{
    if (!localeName)
        return kEnglishUS;
    const std::string name(localeName);
    // "hr_HR.UTF-8" gives "hr". A name without a separator is taken whole, so "C" stays "C" and
    // matches no entry.
    const std::string code = name.substr(0, name.find_first_of("_.@"));
    for (const LanguageCode& language : kLanguages) {
        if (code != language.code)
            continue;
        const bool latinSerbian = code == "sr" && name.find("@latin") != std::string::npos;
        // "sr_RS@latin" gives (2 << 10) | 0x1A = 0x081A, and "de_DE" gives (1 << 10) | 0x07 =
        // 0x0407.
        return MAKELANGID(language.primary, latinSerbian ? kSubLangSerbianLatin : kSubLangDefault);
    }
    return kEnglishUS;
}

LANGID GetUserDefaultLangID()
{
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // An empty variable counts as unset. The first one with a value decides alone: LC_ALL=C
        // gives 0x0409 even when LANG names another language.
        if (value && *value)
            return LangIdOfLocaleName(value);
    }
    return kEnglishUS;
}
