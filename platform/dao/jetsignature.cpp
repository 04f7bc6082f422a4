#include "platform/dao/jetsignature.h"

#include <cstring>
#include <fstream>

int JetVersionByte(const std::string& path)
{
    static constexpr char kMagic[4] = {0x00, 0x01, 0x00, 0x00};
    char head[21] = {};
    std::ifstream in(path, std::ios::binary);
    in.read(head, sizeof head);
    const bool named =
        std::memcmp(head + 4, "Standard Jet DB", 15) == 0 || std::memcmp(head + 4, "Standard ACE DB", 15) == 0;
    const bool whole = in.gcount() == static_cast<std::streamsize>(sizeof head);
    return whole && std::memcmp(head, kMagic, 4) == 0 && named ? static_cast<unsigned char>(head[20]) : -1;
}
