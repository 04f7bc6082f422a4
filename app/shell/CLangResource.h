#pragma once

// The program's strings in the user's language: at construction the
// language library of the user's default language is loaded (one of 42
// "<LANGUAGE>.lng" files, by bare name, so the platform's library search
// finds it); LoadString takes a string from it and falls back to the
// program's own strings when there is no library or it lacks the string.

#include "platform/base/CString.h"
#include "platform/base/modules.h"

class CLangResource {
public:
    CLangResource();
    // Frees the language library when one is loaded.
    virtual ~CLangResource();
    CLangResource(const CLangResource&) = delete;
    CLangResource& operator=(const CLangResource&) = delete;

    // Loads string `id` into `text` (at most 511 characters); the
    // characters loaded, 0 when the string exists nowhere. Works without
    // an object: with no library loaded the program's strings are read.
    static int LoadString(CString& text, UINT id);

    // The library file of a language id: the first row of the table whose
    // primary language is the id's low ten bits; nullptr when none is.
    static const char* LanguageFileOf(LANGID langId);

    // The loaded language library (NULL when none) and the program's module.
    static HMODULE s_hLangLibrary;
    static HMODULE s_hProgramModule;

protected:
    LANGID m_wLangId;
};
