#pragma once
// Character offsets in the control's UTF-8, for the accessibility layer, which
// counts characters. Checkpoints hold how many characters lie before some byte
// positions; a position is counted from the nearest checkpoint before it, so no
// question walks more than a stretch of the text. Checkpoints are made as far as
// questions reach, and an edit moves those after it instead of counting again.
#include <cstdint>
#include <string_view>
#include <vector>

namespace velto {

// The text as the offsets read it: a stretch at a time, where it lies. The editing
// control would have to gather its whole text into one piece for a view of all of
// it, moving most of it at every edit.
class TextStretches {
public:
    virtual std::int64_t Size() const = 0;
    // The bytes [from, from + length), which lie within the text.
    virtual std::string_view Read(std::int64_t from, std::int64_t length) const = 0;

protected:
    ~TextStretches() = default;
};

class CharacterOffsets {
public:
    // Forgets everything: the whole text was replaced.
    void Reset();

    // `text` is the whole text at the time of the call.
    std::int64_t CharacterOf(const TextStretches& text, std::int64_t pos);
    // The byte position of character `chars` (the end for one past the last).
    std::int64_t PositionOf(const TextStretches& text, std::int64_t chars);
    std::int64_t Count(const TextStretches& text) { return CharacterOf(text, text.Size()); }
    // Makes checkpoints about `bytes` further into the text, ahead of any question;
    // false once they reach its end.
    bool CountAhead(const TextStretches& text, std::int64_t bytes);
    // The same for a text held in one piece.
    std::int64_t CharacterOf(std::string_view text, std::int64_t pos);
    std::int64_t PositionOf(std::string_view text, std::int64_t chars);
    std::int64_t Count(std::string_view text) { return CharacterOf(text, static_cast<std::int64_t>(text.size())); }

    // An insertion of `bytes` bytes holding `chars` characters at `pos`.
    void Inserted(std::int64_t pos, std::int64_t bytes, std::int64_t chars);
    // A deletion of [pos, pos + bytes) holding `chars` characters.
    void Deleted(std::int64_t pos, std::int64_t bytes, std::int64_t chars);

    static std::int64_t CountCharacters(std::string_view utf8);

    static constexpr std::int64_t kSpacing = 64 * 1024;

private:
    struct Checkpoint {
        std::int64_t pos = 0;
        std::int64_t chars = 0;
    };
    // Makes checkpoints up to `pos` and returns the last one at or before it.
    Checkpoint Reach(const TextStretches& text, std::int64_t pos);

    std::vector<Checkpoint> m_points{Checkpoint{}}; // sorted; the first is {0, 0}
    // The last position asked for: edits and the questions about them come in order
    // through the text (a replace all), so the next question is counted from here
    // rather than from a checkpoint that may lie a stretch back.
    Checkpoint m_recent;
};

} // namespace velto
