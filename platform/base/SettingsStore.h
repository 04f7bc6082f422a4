#pragma once

// The stand-in for the user's registry: keys named by backslash paths
// ("Software\Tovrin\Control Bars"), each holding named string, 32-bit and
// binary values. Key and value names keep the spelling they were first
// written with and are matched without regard to ASCII letter case.
//
// Everything lives in one text file, GetConfigFolder() + "registry.reg"
// (appinfo.h: $XDG_CONFIG_HOME/Tovrin/ or ~/.config/Tovrin/), in this form:
//
//   [Software\Local AppWizard-Generated Applications\Tovrin\Recent File List]
//   "File1"="C:\\Maps\\Hanoi.QLM"        a string: \\ and \" escaped, other
//                                         bytes below 0x20 and 0x7F as \xHH
//   "Bars"=dword:0000000a                 a 32-bit value, hexadecimal
//   "State"=hex:01,02,ff                  bytes
//
// Keys are written sorted; lines that do not parse are skipped. Each change
// is written at once through SafeFileWriter, after reading the file again
// when another process has changed it, so two running programs lose only a
// value both wrote. A failed write leaves the file and the store as they were.
//
// Kept: what the framework and the toolbar state need: get, set and delete
// values, delete a key with everything below it, list sub-keys and values.
// Left out: other value types, security, notifications, HKEY handles (there
// is one tree, the current user's).

#include "platform/base/CString.h"
#include "platform/base/wintypes.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class SettingsStore {
public:
    // The store of the running program (its file follows GetConfigFolder).
    static SettingsStore& Get();

    // FALSE when the key or value is missing or holds another type.
    BOOL GetString(const char* key, const char* name, CString& value);
    BOOL GetDWord(const char* key, const char* name, DWORD& value);
    BOOL GetBinary(const char* key, const char* name, std::vector<BYTE>& value);

    // Create the key as needed; FALSE when the file cannot be written.
    BOOL SetString(const char* key, const char* name, const char* value);
    BOOL SetDWord(const char* key, const char* name, DWORD value);
    BOOL SetBinary(const char* key, const char* name, const void* data, UINT bytes);

    // TRUE also when there was nothing to delete.
    BOOL DeleteValue(const char* key, const char* name);
    BOOL DeleteKey(const char* key);

    BOOL KeyExists(const char* key);
    // Names of the keys directly below `key`, and of its values, in order.
    std::vector<CString> GetSubKeyNames(const char* key);
    std::vector<CString> GetValueNames(const char* key);

    // The file the store reads and writes now.
    static std::string FilePath();

private:
    struct Value {
        std::string name;
        enum Type { string, dword, binary } type = string;
        std::string bytes; // string text or binary bytes
        DWORD number = 0;
    };
    struct Key {
        std::string name;
        std::vector<Value> values;
    };
    using Tree = std::map<std::string, Key>; // by folded key path

    SettingsStore() = default;
    // Reads the file again when it is not the one loaded or has changed.
    void Refresh();
    Value* Find(const char* key, const char* name);
    // The value, made (empty) with its key when missing.
    Value& Slot(const char* key, const char* name);
    // Applies a change to the tree and writes the file; undone when writing fails.
    template <class F>
    BOOL Change(F&& change);
    bool Save() const;

    Tree m_keys;
    std::string m_loadedPath;
    std::int64_t m_loadedTime = -1;
    std::int64_t m_loadedSize = -1;
    std::uint64_t m_loadedInode = 0;
};
