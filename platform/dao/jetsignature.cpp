#include "platform/dao/jetsignature.h"

#include "platform/dao/SqliteConnection.h"

#include "platform/base/CFile.h"

#include <cstring>

int JetVersionOf(const char* head, std::size_t size)
{
    static constexpr char kMagic[4] = {0x00, 0x01, 0x00, 0x00};
    if (size < 21)
        return -1;
    const bool named =
        std::memcmp(head + 4, "Standard Jet DB", 15) == 0 || std::memcmp(head + 4, "Standard ACE DB", 15) == 0;
    return std::memcmp(head, kMagic, 4) == 0 && named ? static_cast<unsigned char>(head[20]) : -1;
}

int JetVersionByte(const std::string& path)
{
    if (SqliteConnection::Find(path))
        return -1;
    std::string head;
    if (!ReadFileHead(path, 21, head))
        return -1;
    return JetVersionOf(head.data(), head.size());
}

bool ReadFileHead(const std::string& path, std::size_t size, std::string& head)
{
    // CFile opens without blocking and takes regular files only.
    CFile file;
    if (!file.Open(path.c_str(), CFile::modeRead | CFile::shareDenyNone))
        return false;
    head.assign(size, '\0');
    std::size_t got = 0;
    try {
        while (got < size) {
            const UINT n = file.Read(head.data() + got, static_cast<UINT>(size - got));
            if (n == 0)
                break;
            got += n;
        }
    } catch (CFileException&) {
        return false;
    }
    head.resize(got);
    return true;
}
