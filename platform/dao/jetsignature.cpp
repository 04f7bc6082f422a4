#include "platform/dao/jetsignature.h"

#include <cstring>
#include <fstream>

bool HasJetSignature(const std::string& path)
{
    static constexpr char kMagic[4] = {0x00, 0x01, 0x00, 0x00};
    char head[20] = {};
    std::ifstream in(path, std::ios::binary);
    in.read(head, sizeof head);
    return in.gcount() == static_cast<std::streamsize>(sizeof head) && std::memcmp(head, kMagic, 4) == 0 &&
           (std::memcmp(head + 4, "Standard Jet DB", 15) == 0 || std::memcmp(head + 4, "Standard ACE DB", 15) == 0);
}
