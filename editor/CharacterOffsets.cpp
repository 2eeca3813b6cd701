#include "editor/CharacterOffsets.h"

#include <algorithm>

namespace velto {

namespace {

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

} // namespace

void CharacterOffsets::Reset() { m_points.assign(1, Checkpoint{}); }

std::int64_t CharacterOffsets::CountCharacters(std::string_view utf8) {
    // A plain loop that the compiler turns into vector code.
    std::int64_t continuations = 0;
    for (const char c : utf8)
        continuations += isContinuation(static_cast<unsigned char>(c));
    return static_cast<std::int64_t>(utf8.size()) - continuations;
}

CharacterOffsets::Checkpoint CharacterOffsets::Reach(std::string_view text, std::int64_t pos) {
    const auto size = static_cast<std::int64_t>(text.size());
    pos = std::clamp<std::int64_t>(pos, 0, size);
    while (m_points.back().pos + kSpacing <= pos) {
        const Checkpoint last = m_points.back();
        std::int64_t next = last.pos + kSpacing;
        while (next < size && isContinuation(static_cast<unsigned char>(text[static_cast<std::size_t>(next)])))
            ++next;
        m_points.push_back(
            {next, last.chars + CountCharacters(text.substr(static_cast<std::size_t>(last.pos),
                                                            static_cast<std::size_t>(next - last.pos)))});
    }
    const auto it = std::upper_bound(m_points.begin(), m_points.end(), pos,
                                     [](std::int64_t p, const Checkpoint& point) { return p < point.pos; });
    return *(it - 1);
}

std::int64_t CharacterOffsets::CharacterOf(std::string_view text, std::int64_t pos) {
    pos = std::clamp<std::int64_t>(pos, 0, static_cast<std::int64_t>(text.size()));
    const Checkpoint from = Reach(text, pos);
    return from.chars +
           CountCharacters(text.substr(static_cast<std::size_t>(from.pos), static_cast<std::size_t>(pos - from.pos)));
}

std::int64_t CharacterOffsets::PositionOf(std::string_view text, std::int64_t chars) {
    const auto size = static_cast<std::int64_t>(text.size());
    // Checkpoints are made in order, so those made so far are searched first, and
    // the text is reached further only when the character lies beyond them.
    while (m_points.back().chars < chars && m_points.back().pos + kSpacing <= size)
        Reach(text, m_points.back().pos + kSpacing);
    const auto it = std::upper_bound(m_points.begin(), m_points.end(), chars,
                                     [](std::int64_t c, const Checkpoint& point) { return c < point.chars; });
    Checkpoint at = *(it - 1);
    std::int64_t pos = at.pos;
    for (std::int64_t counted = at.chars; pos < size; ++pos) {
        if (isContinuation(static_cast<unsigned char>(text[static_cast<std::size_t>(pos)])))
            continue;
        if (counted == chars)
            break;
        ++counted;
    }
    return pos;
}

void CharacterOffsets::Inserted(std::int64_t pos, std::int64_t bytes, std::int64_t chars) {
    for (Checkpoint& point : m_points)
        if (point.pos > pos) {
            point.pos += bytes;
            point.chars += chars;
        }
}

void CharacterOffsets::Deleted(std::int64_t pos, std::int64_t bytes, std::int64_t chars) {
    const std::int64_t end = pos + bytes;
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
