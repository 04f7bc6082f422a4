/*
 * Maps the user's default language to a library file name, loads that library once per object, and
 * serves strings from it with the program's own module as the second source. The table search runs
 * first, in the constructor. The two module handles are static, so the static LoadString reads
 * what the constructor stored there, and the destructor gives the library back.
 */
#include "app/shell/CLangResource.h"

#include "platform/ui/winapi/cursors.h"

#include <iterator>

HMODULE CLangResource::s_hLangLibrary = nullptr;
HMODULE CLangResource::s_hProgramModule = nullptr;

namespace {

struct LanguageFile {
    WORD primary;
    const char* file;
};

// Croatian and Serbian share 1A; the first row, Croatian, wins.
constexpr LanguageFile kLanguageFiles[] = {
    {0x36, "AFRIKAANS.lng"},  {0x1C, "ALBANIAN.lng"},   {0x01, "ARABIC.lng"},     {0x2D, "BASQUE.lng"},
    {0x23, "BELARUSIAN.lng"}, {0x02, "BULGARIAN.lng"},  {0x03, "CATALAN.lng"},    {0x04, "CHINESE.lng"},
    {0x1A, "CROATIAN.lng"},   {0x05, "CZECH.lng"},      {0x06, "DANISH.lng"},     {0x13, "DUTCH.lng"},
    {0x25, "ESTONIAN.lng"},   {0x38, "FAEROESE.lng"},   {0x29, "FARSI.lng"},      {0x0B, "FINNISH.lng"},
    {0x0C, "FRENCH.lng"},     {0x07, "GERMAN.lng"},     {0x08, "GREEK.lng"},      {0x0D, "HEBREW.lng"},
    {0x0E, "HUNGARIAN.lng"},  {0x0F, "ICELANDIC.lng"},  {0x21, "INDONESIAN.lng"}, {0x10, "ITALIAN.lng"},
    {0x11, "JAPANESE.lng"},   {0x12, "KOREAN.lng"},     {0x26, "LATVIAN.lng"},    {0x27, "LITHUANIAN.lng"},
    {0x14, "NORWEGIAN.lng"},  {0x15, "POLISH.lng"},     {0x16, "PORTUGUESE.lng"}, {0x18, "ROMANIAN.lng"},
    {0x19, "RUSSIAN.lng"},    {0x1A, "SERBIAN.lng"},    {0x1B, "SLOVAK.lng"},     {0x24, "SLOVENIAN.lng"},
    {0x0A, "SPANISH.lng"},    {0x1D, "SWEDISH.lng"},    {0x1E, "THAI.lng"},       {0x1F, "TURKISH.lng"},
    {0x22, "UKRAINIAN.lng"},  {0x2A, "VIETNAMESE.lng"},
};
static_assert(std::size(kLanguageFiles) == 42);

// Strings are loaded into a buffer of this many characters.
constexpr int kStringBufferSize = 512;

} // namespace

const char* CLangResource::LanguageFileOf(LANGID langId)
{
    // PRIMARYLANGID drops the sublanguage bits, so 0x0C07 and 0x0407 both become 0x07 and find
    // GERMAN.lng. English, 0x09, has no row and yields nullptr, which leaves the program's own
    // strings in use.
    for (const LanguageFile& row : kLanguageFiles)
        if (row.primary == PRIMARYLANGID(langId))
            return row.file;
    return nullptr;
}

CLangResource::CLangResource() : m_wLangId(::GetUserDefaultLangID())
{
    if (const char* file = LanguageFileOf(m_wLangId))
        s_hLangLibrary = ::LoadLibrary(file);
    s_hProgramModule = AfxGetInstanceHandle();
}

CLangResource::~CLangResource()
{
    if (s_hLangLibrary) {
        ::FreeLibrary(s_hLangLibrary);
        // LoadString tests this handle, so clearing it keeps later calls away from the unloaded
        // module.
        s_hLangLibrary = nullptr;
    }
}

int CLangResource::LoadString(CString& text, UINT id)
{
    char* buffer = text.GetBuffer(kStringBufferSize);
    int length = 0;
    if (s_hLangLibrary)
        length = ::LoadString(s_hLangLibrary, id, buffer, kStringBufferSize);
    // A length of 0 covers a missing library, a missing string and an empty one.
    if (length == 0)
        length = ::LoadString(s_hProgramModule ? s_hProgramModule : AfxGetInstanceHandle(), id, buffer,
                              kStringBufferSize);
    // With the length given the text isn't scanned for its end; 0 leaves it empty.
    text.ReleaseBuffer(length);
    return length;
}
