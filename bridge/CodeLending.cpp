/*
 * Keeps a two-way table between characters and the user-defined codes lent to them: an array by
 * index answers code to character, a hash map character to code. Lend fills both, passing over
 * codes that MarkUsed or MarkUsedIn flagged, so a document's own codes have to be marked before
 * the first lending.
 */
#include "bridge/CodeLending.h"

#include <atomic>

#include "codec/SjisLead.h"

namespace velto {
namespace {
constexpr unsigned kTrailsPerLead = 188; // 0x40-0x7E and 0x80-0xFC

// What the lending thread writes and the converting threads read. Relaxed is enough:
// a converting thread reads only codes lent before its text was handed over, and the
// hand-over orders them.
template <typename T>
T load(const T& value) {
    return std::atomic_ref<T>(const_cast<T&>(value)).load(std::memory_order_relaxed);
}
template <typename T>
void store(T& value, T to) {
    std::atomic_ref<T>(value).store(to, std::memory_order_relaxed);
}
} // namespace

bool CodeLending::IsUserDefined(std::uint16_t code) { return IndexOf(code) >= 0; }

int CodeLending::IndexOf(std::uint16_t code) {
    const unsigned lead = code >> 8;
    const unsigned trail = code & 0xFF;
    if (lead < 0xF0 || lead > 0xF9 || trail < 0x40 || trail == 0x7F || trail > 0xFC)
        return -1;
    // Trail 7F is no code, so trails above it move down one: F0 7E gives 62, F0 80 gives 63, and
    // F9 FC the last index, 1879.
    return static_cast<int>((lead - 0xF0) * kTrailsPerLead + trail - 0x40 - (trail > 0x7F ? 1 : 0));
}

std::uint16_t CodeLending::CodeAt(int index) {
    const unsigned lead = 0xF0 + static_cast<unsigned>(index) / kTrailsPerLead;
    unsigned trail = 0x40 + static_cast<unsigned>(index) % kTrailsPerLead;
    if (trail >= 0x7F)
        ++trail;
    return static_cast<std::uint16_t>(lead << 8 | trail);
}

std::size_t CodeLending::LentCount() const { return load(m_lentCount); }

char32_t CodeLending::CharacterOf(std::uint16_t code) const {
    if (IsEmpty())
        return 0;
    const int index = IndexOf(code);
    return index < 0 ? 0 : load(m_lent[static_cast<std::size_t>(index)]);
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
    // The index stays on the code just lent; the next call steps past it because its m_lent entry
    // is no longer 0.
    while (m_nextFree < kCodeCount && (load(m_used[static_cast<std::size_t>(m_nextFree)]) != 0 ||
                                       m_lent[static_cast<std::size_t>(m_nextFree)] != 0))
        ++m_nextFree;
    if (m_nextFree == kCodeCount)
        return 0;
    const std::uint16_t code = CodeAt(m_nextFree);
    // The character is stored before the count, since CharacterOf answers 0 for everything while
    // the count is 0.
    store(m_lent[static_cast<std::size_t>(m_nextFree)], cp);
    m_codes.emplace(cp, code);
    store(m_lentCount, m_codes.size());
    return code;
}

void CodeLending::MarkUsed(std::uint16_t code) {
    const int index = IndexOf(code);
    if (index >= 0)
        store(m_used[static_cast<std::size_t>(index)], std::uint8_t{1});
}

void CodeLending::MarkUsedIn(std::string_view working) {
    const auto* p = reinterpret_cast<const unsigned char*>(working.data());
    const std::size_t n = working.size();
    for (std::size_t i = 0; i < n;) {
        if (!IsSjisLeadByte(p[i]) || i + 1 == n) {
            ++i;
            continue;
        }
        if (p[i] >= 0xF0)
            MarkUsed(static_cast<std::uint16_t>(p[i] << 8 | p[i + 1]));
        // A pair is stepped over whole, or a trail byte of F0 to FC would be read as the lead of
        // the next pair.
        i += 2;
    }
}

// These are plain writes, so no converting thread may run beside this. The m_keepEvery setting
// stays as it was.
void CodeLending::Clear() {
    m_lent.assign(kCodeCount, 0);
    m_used.assign(kCodeCount, 0);
    m_codes.clear();
    m_lentCount = 0;
    m_nextFree = 0;
}

} // namespace velto
