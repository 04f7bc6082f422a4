/*
 * Add hashes whole 32-byte blocks and carries a shorter tail to the next call, so the result does
 * not depend on how the input was split. Value works on copies, so adding can go on after it.
 */
#include "platform/base/ContentChecksum.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace {

constexpr std::uint64_t kPrime = 1099511628211ull;

} // namespace

void ContentChecksum::Add(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    m_size += size;
    if (m_carried > 0) {
        const std::size_t take = std::min(size, sizeof m_carry - m_carried);
        std::memcpy(m_carry + m_carried, bytes, take);
        m_carried += take;
        bytes += take;
        size -= take;
        if (m_carried < sizeof m_carry)
            return;
        // Cleared first so that the nested call hashes the block directly. After 20 bytes, adding
        // 50 completes the carry with 12, hashes 32 more and carries 6.
        m_carried = 0;
        Add(m_carry, sizeof m_carry);
        m_size -= sizeof m_carry; // counted once already
    }
    // Four lanes in registers: each multiply waits only for its own lane.
    std::uint64_t h0 = m_lanes[0], h1 = m_lanes[1], h2 = m_lanes[2], h3 = m_lanes[3];
    for (; size >= 32; bytes += 32, size -= 32) {
        std::uint64_t w[4];
        // Copying allows any alignment; the words take the machine's byte order.
        std::memcpy(w, bytes, sizeof w);
        h0 = (h0 ^ w[0]) * kPrime;
        h1 = (h1 ^ w[1]) * kPrime;
        h2 = (h2 ^ w[2]) * kPrime;
        h3 = (h3 ^ w[3]) * kPrime;
    }
    m_lanes[0] = h0;
    m_lanes[1] = h1;
    m_lanes[2] = h2;
    m_lanes[3] = h3;
    std::memcpy(m_carry, bytes, size);
    m_carried = size;
}

std::uint64_t ContentChecksum::Value() const
{
    std::uint64_t first = m_lanes[0];
    for (std::size_t i = 0; i < m_carried; ++i)
        first = (first ^ m_carry[i]) * kPrime;
    std::uint64_t hash = kBasis;
    for (const std::uint64_t lane : {first, m_lanes[1], m_lanes[2], m_lanes[3]})
        hash = (hash ^ lane) * kPrime;
    return hash ^ m_size;
}
