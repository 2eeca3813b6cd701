/*
 * Translates between byte positions and character numbers in UTF-8 by counting the bytes that
 * begin a character. CharacterOf and PositionOf both find a checkpoint in m_points and count on
 * from it, while Reach appends checkpoints as questions go further. Answers hold only while
 * m_points and m_recent match the text, so an edit has to be passed to Inserted or Deleted before
 * the next question, and a replaced text calls for Reset.
 */
#include "editor/CharacterOffsets.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velto {

namespace {

// True for bytes of the form 10xxxxxx. In C3 A9, a single character, C3 masks to C0 and A9 to 80,
// so one of the two is a continuation.
bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

class WholeText : public TextStretches {
public:
    explicit WholeText(std::string_view text) : m_text(text) {}
    std::int64_t Size() const override { return static_cast<std::int64_t>(m_text.size()); }
    std::string_view Read(std::int64_t from, std::int64_t length) const override {
        return m_text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(length));
    }

private:
    std::string_view m_text;
};

} // namespace

void CharacterOffsets::Reset() {
    // The {0, 0} entry has to stay: back() and the step back from upper_bound rely on it.
    m_points.assign(1, Checkpoint{});
    m_recent = {};
}

std::int64_t CharacterOffsets::CharacterOf(std::string_view text, std::int64_t pos) {
    return CharacterOf(WholeText(text), pos);
}

std::int64_t CharacterOffsets::PositionOf(std::string_view text, std::int64_t chars) {
    return PositionOf(WholeText(text), chars);
}

std::int64_t CharacterOffsets::CountCharacters(std::string_view utf8) {
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    std::size_t i = 0;
    std::int64_t continuations = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time, counted in byte lanes that are summed before any can
    // overflow: the first move to the end of a large text counts all of it, which the
    // compiler's own widening loop did at a third of this speed.
    const __m128i top = _mm_set1_epi8(static_cast<char>(0xC0));
    const __m128i continuation = _mm_set1_epi8(static_cast<char>(0x80));
    while (n - i >= 16) {
        // A lane gains at most one per block, so 255 blocks are the most a byte can count without
        // wrapping to 0.
        const std::size_t blocks = std::min<std::size_t>((n - i) / 16, 255);
        __m128i lanes = _mm_setzero_si128();
        for (std::size_t b = 0; b < blocks; ++b, i += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            // 0xFF in each continuation byte: subtracting it adds one.
            lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(_mm_and_si128(bytes, top), continuation));
        }
        const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
        continuations += _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8));
    }
#endif
    for (; i < n; ++i)
        continuations += isContinuation(p[i]);
    return static_cast<std::int64_t>(n) - continuations;
}

CharacterOffsets::Checkpoint CharacterOffsets::Reach(const TextStretches& text, std::int64_t pos) {
    const std::int64_t size = text.Size();
    pos = std::clamp<std::int64_t>(pos, 0, size);
    while (m_points.back().pos + kSpacing <= pos) {
        const Checkpoint last = m_points.back();
        std::int64_t next = last.pos + kSpacing;
        // A checkpoint must not split a character. If bytes 65536 and 65537 continue one begun at
        // 65535, the checkpoint goes to 65538, beyond a pos of 65536, so the search below may
        // return an earlier one than the last.
        while (next < size && isContinuation(static_cast<unsigned char>(text.Read(next, 1)[0])))
            ++next;
        m_points.push_back({next, last.chars + CountCharacters(text.Read(last.pos, next - last.pos))});
    }
    const auto it = std::upper_bound(m_points.begin(), m_points.end(), pos,
                                     [](std::int64_t p, const Checkpoint& point) { return p < point.pos; });
    return *(it - 1);
}

bool CharacterOffsets::CountAhead(const TextStretches& text, std::int64_t bytes) {
    // Going less than one spacing might add no checkpoint, and a caller that repeats while this
    // returns true would never finish.
    Reach(text, m_points.back().pos + std::max(bytes, kSpacing));
    return m_points.back().pos + kSpacing <= text.Size();
}

std::int64_t CharacterOffsets::CharacterOf(const TextStretches& text, std::int64_t pos) {
    pos = std::clamp<std::int64_t>(pos, 0, text.Size());
    Checkpoint from = Reach(text, pos);
    // The remembered position serves only when it lies between the checkpoint and pos, since
    // counting runs forwards.
    if (m_recent.pos >= from.pos && m_recent.pos <= pos)
        from = m_recent;
    m_recent = {pos, from.chars + CountCharacters(text.Read(from.pos, pos - from.pos))};
    return m_recent.chars;
}

std::int64_t CharacterOffsets::PositionOf(const TextStretches& text, std::int64_t chars) {
    const std::int64_t size = text.Size();
    // Checkpoints are made in order, so those made so far are searched first, and
    // the text is reached further only when the character lies beyond them.
    while (m_points.back().chars < chars && m_points.back().pos + kSpacing <= size)
        Reach(text, m_points.back().pos + kSpacing);
    // Needs chars >= 0: for a negative number there is no entry before the one found.
    const auto it = std::upper_bound(m_points.begin(), m_points.end(), chars,
                                     [](std::int64_t c, const Checkpoint& point) { return c < point.chars; });
    const Checkpoint at = *(it - 1);
    // The character lies before the next checkpoint, or before the end.
    const std::int64_t end = it == m_points.end() ? size : std::min(size, it->pos);
    const std::string_view stretch = text.Read(at.pos, end - at.pos);
    std::int64_t pos = at.pos;
    // Looking for character 2 in 61 C3 A9 62, bytes 0 and 1 raise counted to 2, byte 2 is skipped
    // and byte 3 ends the loop.
    for (std::int64_t counted = at.chars; pos < end; ++pos) {
        if (isContinuation(static_cast<unsigned char>(stretch[static_cast<std::size_t>(pos - at.pos)])))
            continue;
        if (counted == chars)
            break;
        ++counted;
    }
    return pos;
}

void CharacterOffsets::Inserted(std::int64_t pos, std::int64_t bytes, std::int64_t chars) {
    if (m_recent.pos > pos) {
        m_recent.pos += bytes;
        m_recent.chars += chars;
    }
    // A point exactly at pos stays, since the characters before it are unchanged.
    for (Checkpoint& point : m_points)
        if (point.pos > pos) {
            point.pos += bytes;
            point.chars += chars;
        }
}

void CharacterOffsets::Deleted(std::int64_t pos, std::int64_t bytes, std::int64_t chars) {
    const std::int64_t end = pos + bytes;
    if (m_recent.pos > end) {
        m_recent.pos -= bytes;
        m_recent.chars -= chars;
    } else if (m_recent.pos > pos) {
        m_recent = {};
    }
    // Points in (pos, end] are dropped rather than moved onto pos, which keeps positions distinct
    // and sorted. Deleting [10, 30) removes a point at 30 and moves one at 31 to 11.
    m_points.erase(std::remove_if(m_points.begin() + 1, m_points.end(),
                                  [&](const Checkpoint& point) { return point.pos > pos && point.pos <= end; }),
                   m_points.end());
    for (Checkpoint& point : m_points)
        if (point.pos > end) {
            point.pos -= bytes;
            point.chars -= chars;
        }
}

} // namespace velto
