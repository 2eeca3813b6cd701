#include "bridge/CodeLending.h"

#include <algorithm>

#include "codec/SjisLead.h"

namespace velto {
namespace {
constexpr unsigned kTrailsPerLead = 188; // 0x40-0x7E and 0x80-0xFC
} // namespace

bool CodeLending::IsUserDefined(std::uint16_t code) { return IndexOf(code) >= 0; }

int CodeLending::IndexOf(std::uint16_t code) {
    const unsigned lead = code >> 8;
    const unsigned trail = code & 0xFF;
    if (lead < 0xF0 || lead > 0xF9 || trail < 0x40 || trail == 0x7F || trail > 0xFC)
        return -1;
    return static_cast<int>((lead - 0xF0) * kTrailsPerLead + trail - 0x40 - (trail > 0x7F ? 1 : 0));
}

std::uint16_t CodeLending::CodeAt(int index) {
    const unsigned lead = 0xF0 + static_cast<unsigned>(index) / kTrailsPerLead;
    unsigned trail = 0x40 + static_cast<unsigned>(index) % kTrailsPerLead;
    if (trail >= 0x7F)
        ++trail;
    return static_cast<std::uint16_t>(lead << 8 | trail);
}

char32_t CodeLending::CharacterOf(std::uint16_t code) const {
    if (m_codes.empty())
        return 0;
    const int index = IndexOf(code);
    return index < 0 ? 0 : m_lent[static_cast<std::size_t>(index)];
}

std::uint16_t CodeLending::CodeOf(char32_t cp) const {
    if (m_codes.empty())
        return 0;
    const auto found = m_codes.find(cp);
    return found == m_codes.end() ? 0 : found->second;
}

std::uint16_t CodeLending::Lend(char32_t cp) {
    if (const std::uint16_t code = CodeOf(cp))
        return code;
    while (m_nextFree < kCodeCount &&
           (m_used[static_cast<std::size_t>(m_nextFree)] || m_lent[static_cast<std::size_t>(m_nextFree)] != 0))
        ++m_nextFree;
    if (m_nextFree == kCodeCount)
        return 0;
    const std::uint16_t code = CodeAt(m_nextFree);
    m_lent[static_cast<std::size_t>(m_nextFree)] = cp;
    m_codes.emplace(cp, code);
    return code;
}

void CodeLending::MarkUsed(std::uint16_t code) {
    const int index = IndexOf(code);
    if (index >= 0)
        m_used[static_cast<std::size_t>(index)] = true;
}

void CodeLending::MarkUsedIn(std::string_view working) {
    const auto* p = reinterpret_cast<const unsigned char*>(working.data());
    const std::size_t n = working.size();
    // User-defined codes are rare: the text is looked at in chunks for a byte that may
    // begin one (F0 to F9), and walked character by character only around such a
    // chunk, from a place where a character surely begins.
    constexpr std::size_t kChunk = 64;
    std::size_t walked = 0; // every character before it is looked at; one begins there
    for (std::size_t chunk = 0; chunk < n; chunk += kChunk) {
        const std::size_t end = std::min(n, chunk + kChunk);
        bool candidate = false;
        for (std::size_t k = chunk; k < end; ++k)
            candidate |= static_cast<unsigned char>(p[k] - 0xF0) < 10;
        if (!candidate || end <= walked)
            continue;
        // A character begins after a byte that begins none, when the byte before it
        // begins none either (it is a character of its own, or a second byte).
        std::size_t i = std::max(chunk, walked);
        while (i > walked && !(!IsSjisLeadByte(p[i - 1]) && (i - 1 == walked || !IsSjisLeadByte(p[i - 2]))))
            --i;
        while (i < end) {
            if (!IsSjisLeadByte(p[i]) || i + 1 == n) {
                ++i;
                continue;
            }
            if (p[i] >= 0xF0)
                MarkUsed(static_cast<std::uint16_t>(p[i] << 8 | p[i + 1]));
            i += 2;
        }
        walked = i;
    }
}

void CodeLending::Clear() {
    m_lent.assign(kCodeCount, 0);
    m_used.assign(kCodeCount, false);
    m_codes.clear();
    m_nextFree = 0;
}

} // namespace velto
