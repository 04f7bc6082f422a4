/*
 * Keeps application settings in one of two places: the settings store once a registry key is set,
 * otherwise an INI file named after the application title. Each read or write asks UseStore
 * afresh, so the key has to be set before the first access; values already written to the INI file
 * are not carried over. The INI branch holds text only, so numbers and byte blocks are converted
 * on the way.
 */
#include "platform/base/AppProfile.h"

#include "platform/base/SettingsStore.h"
#include "platform/base/appinfo.h"
#include "platform/base/profile.h"

#include <cstdio>
#include <string>

namespace {

CString& RegistryKey()
{
    // A function-local static is built on first use, so a call from another file's static
    // initialiser finds it constructed.
    static CString key;
    return key;
}

bool UseStore()
{
    return !RegistryKey().IsEmpty();
}

CString SectionKey(const char* section)
{
    return AppProfile::GetAppKey() + "\\" + (section ? section : "");
}

CString IniFile()
{
    return CString(GetAppTitle()) + ".INI";
}

} // namespace

void AppProfile::SetRegistryKey(const char* company)
{
    RegistryKey() = company ? company : "";
}

CString AppProfile::GetRegistryKey()
{
    return RegistryKey();
}

CString AppProfile::GetAppKey()
{
    return "Software\\" + RegistryKey() + "\\" + GetAppTitle();
}

CString AppProfile::GetString(const char* section, const char* entry, const char* def)
{
    if (UseStore()) {
        CString value;
        return SettingsStore::Get().GetString(SectionKey(section), entry, value) ? value : CString(def);
    }
    std::string buf(4096, '\0');
    DWORD n = GetPrivateProfileString(section, entry, def ? def : "", buf.data(), static_cast<DWORD>(buf.size()),
                                      IniFile());
    return CString(buf.data(), static_cast<int>(n));
}

UINT AppProfile::GetInt(const char* section, const char* entry, int def)
{
    if (UseStore()) {
        DWORD value;
        // A negative default comes back as its unsigned pattern, -1 as 0xFFFFFFFF.
        return SettingsStore::Get().GetDWord(SectionKey(section), entry, value) ? value : static_cast<UINT>(def);
    }
    return GetPrivateProfileInt(section, entry, def, IniFile());
}

BOOL AppProfile::GetBinary(const char* section, const char* entry, std::vector<BYTE>& data)
{
    if (UseStore())
        return SettingsStore::Get().GetBinary(SectionKey(section), entry, data);
    CString text = GetString(section, entry, "");
    // Two hex digits make one byte: "0aff" gives 0A FF. Empty or odd-length text is refused before
    // data is touched, but a pair that fails to parse later returns FALSE with data already
    // cleared and perhaps partly filled.
    if (text.IsEmpty() || text.GetLength() % 2)
        return FALSE;
    data.clear();
    for (int i = 0; i < text.GetLength(); i += 2) {
        unsigned byte = 0;
        if (std::sscanf(text.Mid(i, 2), "%2x", &byte) != 1)
            return FALSE;
        data.push_back(static_cast<BYTE>(byte));
    }
    return TRUE;
}

BOOL AppProfile::WriteString(const char* section, const char* entry, const char* value)
{
    if (!UseStore())
        return WritePrivateProfileString(section, entry, value, IniFile());
    SettingsStore& store = SettingsStore::Get();
    // Entry is tested before value, so with both null the whole section goes.
    if (!entry)
        return store.DeleteKey(SectionKey(section));
    if (!value)
        return store.DeleteValue(SectionKey(section), entry);
    return store.SetString(SectionKey(section), entry, value);
}

BOOL AppProfile::WriteInt(const char* section, const char* entry, int value)
{
    if (UseStore())
        return SettingsStore::Get().SetDWord(SectionKey(section), entry, static_cast<DWORD>(value));
    CString text;
    text.Format("%d", value);
    return WritePrivateProfileString(section, entry, text, IniFile());
}

BOOL AppProfile::WriteBinary(const char* section, const char* entry, const void* data, UINT bytes)
{
    if (UseStore())
        return SettingsStore::Get().SetBinary(SectionKey(section), entry, data, bytes);
    CString text;
    // The padding zero matters: 0A becomes "0a", which keeps the text at the even length GetBinary
    // demands.
    for (UINT i = 0; i < bytes; ++i)
        text.AppendFormat("%02x", static_cast<const BYTE*>(data)[i]);
    return WritePrivateProfileString(section, entry, text, IniFile());
}
