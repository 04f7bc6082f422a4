#pragma once

// The framework's application profile, behind CWinApp's GetProfileString,
// GetProfileInt, GetProfileBinary and their Write partners. Once the program
// names its registry key (SetRegistryKey: "Local AppWizard-Generated
// Applications"), a section is the settings-store key
// "Software\<registry key>\<application title>\<section>" (SettingsStore.h);
// before that, the section of the private-profile file
// "<application title>.INI" (profile.h).
//
// Kept: strings, numbers (32-bit values in the store, decimal text in the
// INI file), byte blocks (hexadecimal text in the INI file), deleting an
// entry (value nullptr) or a whole section (entry nullptr).

#include "platform/base/CString.h"
#include "platform/base/wintypes.h"

#include <vector>

class AppProfile {
public:
    static void SetRegistryKey(const char* company);
    // "" while no key is set.
    static CString GetRegistryKey();
    // "Software\<registry key>\<application title>".
    static CString GetAppKey();

    // The default (or "" for nullptr) when the entry is missing.
    static CString GetString(const char* section, const char* entry, const char* def = nullptr);
    static UINT GetInt(const char* section, const char* entry, int def);
    // FALSE when the entry is missing.
    static BOOL GetBinary(const char* section, const char* entry, std::vector<BYTE>& data);

    // value nullptr deletes the entry, entry nullptr the section.
    static BOOL WriteString(const char* section, const char* entry, const char* value);
    static BOOL WriteInt(const char* section, const char* entry, int value);
    static BOOL WriteBinary(const char* section, const char* entry, const void* data, UINT bytes);
};
