// Character offsets against a plain count from the start, through random edits that
// move checkpoints, cut across them and remove them.
#include <random>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "editor/CharacterOffsets.h"

namespace velto {
namespace {

// One character of each UTF-8 length: a, é, 日, 😀.
const std::string kCharacters[] = {"a", "\xc3\xa9", "\xe6\x97\xa5", "\xf0\x9f\x98\x80"};

std::string randomText(std::mt19937& random, std::size_t characters) {
    std::string text;
    for (std::size_t i = 0; i < characters; ++i)
        text += kCharacters[random() % 4];
    return text;
}

std::int64_t bruteCharacterOf(const std::string& text, std::int64_t pos) {
    return CharacterOffsets::CountCharacters(std::string_view(text).substr(0, static_cast<std::size_t>(pos)));
}

// A character boundary at or after a random byte.
std::int64_t randomBoundary(std::mt19937& random, const std::string& text) {
    auto pos = static_cast<std::int64_t>(random() % (text.size() + 1));
    while (pos < static_cast<std::int64_t>(text.size()) && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80)
        ++pos;
    return pos;
}

void expectAgrees(CharacterOffsets& offsets, const std::string& text, std::mt19937& random) {
    ASSERT_EQ(offsets.Count(text), bruteCharacterOf(text, static_cast<std::int64_t>(text.size())));
    for (int sample = 0; sample < 20; ++sample) {
        const std::int64_t pos = randomBoundary(random, text);
        const std::int64_t chars = bruteCharacterOf(text, pos);
        ASSERT_EQ(offsets.CharacterOf(text, pos), chars) << "at byte " << pos;
        ASSERT_EQ(offsets.PositionOf(text, chars), pos) << "character " << chars;
    }
    ASSERT_EQ(offsets.PositionOf(text, offsets.Count(text) + 5), static_cast<std::int64_t>(text.size()));
}

TEST(CharacterOffsets, AgreesWithACountFromTheStartThroughEdits) {
    std::mt19937 random(7);
    std::string text = randomText(random, 120000); // several checkpoints
    CharacterOffsets offsets;
    expectAgrees(offsets, text, random);
    for (int edit = 0; edit < 40; ++edit) {
        const std::int64_t pos = randomBoundary(random, text);
        if (random() % 2) {
            // Small and large insertions, the large ones longer than a checkpoint's stretch.
            const std::string inserted = randomText(random, random() % 3 == 0 ? 40000 : random() % 20 + 1);
            text.insert(static_cast<std::size_t>(pos), inserted);
            offsets.Inserted(pos, static_cast<std::int64_t>(inserted.size()),
                             CharacterOffsets::CountCharacters(inserted));
        } else {
            const std::int64_t end =
                std::max(pos, randomBoundary(random, text.substr(0, std::min<std::size_t>(text.size(), pos + 100000))));
            const std::string_view deleted = std::string_view(text).substr(pos, end - pos);
            offsets.Deleted(pos, end - pos, CharacterOffsets::CountCharacters(deleted));
            text.erase(static_cast<std::size_t>(pos), static_cast<std::size_t>(end - pos));
        }
        expectAgrees(offsets, text, random);
    }
}

// The count goes by blocks of bytes and sums its lanes every so often: every length
// across the block edges and past the first sum, and a run of continuation bytes long
// enough to overflow a lane that was not summed in time.
TEST(CharacterOffsets, CountsEveryLengthAsOneByteAtATime) {
    std::mt19937 random(7);
    const std::string text = randomText(random, 3000);
    const std::string continuations = "\xf0" + std::string(20000, '\x80');
    for (const std::string* sample : {&text, &continuations}) {
        for (std::size_t length = 0; length <= sample->size(); length += length < 4200 ? 1 : 997) {
            const std::string_view part = std::string_view(*sample).substr(0, length);
            std::int64_t expected = 0;
            for (const char c : part)
                expected += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
            ASSERT_EQ(CharacterOffsets::CountCharacters(part), expected) << "of " << length << " bytes";
        }
    }
}

// A text that counts the bytes read from it.
class CountedText : public TextStretches {
public:
    explicit CountedText(const std::string& text) : m_text(text) {}
    std::int64_t Size() const override { return static_cast<std::int64_t>(m_text.size()); }
    std::string_view Read(std::int64_t from, std::int64_t length) const override {
        m_read += length;
        return std::string_view(m_text).substr(static_cast<std::size_t>(from), static_cast<std::size_t>(length));
    }
    std::int64_t TakeRead() const { return std::exchange(m_read, 0); }

private:
    const std::string& m_text;
    mutable std::int64_t m_read = 0;
};

// Counting ahead in idle time reads about a stretch a step and ends at the text's end;
// a question after it, as for a move to the end, reads no more than a checkpoint's
// stretch, and the answers are those of a count from the start.
TEST(CharacterOffsets, CountingAheadLeavesQuestionsAStretchToRead) {
    std::mt19937 random(3);
    const std::string text = randomText(random, 400000);
    const CountedText counted(text);
    CharacterOffsets offsets;
    constexpr std::int64_t kStep = 3 * CharacterOffsets::kSpacing;
    int steps = 0;
    while (offsets.CountAhead(counted, kStep)) {
        ASSERT_LE(counted.TakeRead(), kStep + 64) << "step " << steps;
        ASSERT_LT(++steps, 1000);
    }
    EXPECT_GE(steps, static_cast<int>(text.size() / kStep) - 1);
    counted.TakeRead();
    const auto size = static_cast<std::int64_t>(text.size());
    EXPECT_EQ(offsets.CharacterOf(counted, size), bruteCharacterOf(text, size));
    EXPECT_LE(counted.TakeRead(), CharacterOffsets::kSpacing + 64);
    EXPECT_FALSE(offsets.CountAhead(counted, kStep));
    for (int sample = 0; sample < 20; ++sample) {
        const std::int64_t pos = randomBoundary(random, text);
        ASSERT_EQ(offsets.CharacterOf(counted, pos), bruteCharacterOf(text, pos)) << "at byte " << pos;
    }
}

TEST(CharacterOffsets, EmptyTextAndReset) {
    CharacterOffsets offsets;
    EXPECT_EQ(offsets.Count(""), 0);
    EXPECT_EQ(offsets.PositionOf("", 3), 0);
    std::mt19937 random(1);
    std::string text = randomText(random, 50000);
    ASSERT_GT(offsets.Count(text), 0);
    // A whole new text after a reset: nothing of the old one's checkpoints remains.
    offsets.Reset();
    text = "\xe6\x97\xa5" + text.substr(0, 1000);
    EXPECT_EQ(offsets.CharacterOf(text, 3), 1);
    EXPECT_EQ(offsets.Count(text), 1 + bruteCharacterOf(text.substr(3), 1000));
}

} // namespace
} // namespace velto
