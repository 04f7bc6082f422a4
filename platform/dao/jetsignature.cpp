#include "platform/dao/jetsignature.h"

#include "platform/dao/SqliteConnection.h"

#include <cstring>
#include <fstream>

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
    char head[21] = {};
    std::ifstream in(path, std::ios::binary);
    in.read(head, sizeof head);
    return JetVersionOf(head, static_cast<std::size_t>(in.gcount()));
}
