// The converters' block paths against the byte-at-a-time rules, on random text built
// from the bytes that matter to each converter, at every capacity near the limit, on
// every kernel table.
#include "CodecRun.h"
#include "codec/Decode.h"
#include "codec/Encode.h"
#include "codec/reference/Reference.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace velto {
namespace {

using test::Bytes;
using test::Convert;
using test::Converter;
using test::Hex;

struct Pair {
    const char* name;
    Converter real;
    Converter rules;
    std::ptrdiff_t perByte; // most output bytes per input byte, for a capacity that never limits
};

const Pair kPairs[] = {
    {"DecodeSjis", &DecodeSjis, &reference::DecodeSjis, 2}, {"DecodeEuc", &DecodeEuc, &reference::DecodeEuc, 2},
    {"DecodeJis", &DecodeJis, &reference::DecodeJis, 2},    {"EncodeCr", &EncodeCr, &reference::EncodeCr, 1},
    {"EncodeEuc", &EncodeEuc, &reference::EncodeEuc, 2},    {"EncodeJis", &EncodeJis, &reference::EncodeJis, 5},
};

Bytes RandomText(std::mt19937& random, int length) {
    // Runs of one kind, so the block paths see long stretches and their edges.
    static const Bytes kinds[] = {
        {'a', 'b', ' ', '~'},
        {0x0D, 0x0A},
        {0xA4, 0xA2, 0xB0, 0xFE, 0xA1}, // EUC pairs, Shift_JIS katakana
        {0x82, 0xA0, 0x88, 0x9F, 0xEF, 0xFC, 0xF0, 0x40}, // Shift_JIS pairs
        {0x1B, 0x24, 0x42, 0x28, 0x49, 0x4A, 0x40, 0x26, 0x44, 0x50, 0x4B, 0x41},
        {0x21, 0x22, 0x7E, 0x30},
        {0x00, 0x8E, 0x8F, 0x80, 0xFF, 0xA0, 0x02, 0x61},
    };
    Bytes out;
    while (static_cast<int>(out.size()) < length) {
        const Bytes& kind = kinds[random() % std::size(kinds)];
        const int run = 1 + static_cast<int>(random() % 40);
        for (int k = 0; k < run; ++k)
            out.push_back(random() % 16 == 0 ? static_cast<unsigned char>(random()) : kind[random() % kind.size()]);
    }
    out.resize(static_cast<std::size_t>(length));
    return out;
}

class ReferenceAgreement : public test::EveryKernelTable {};

TEST_P(ReferenceAgreement, RandomTextWithRoom) {
    std::mt19937 random(12345);
    for (int round = 0; round < 4000; ++round) {
        const Bytes text = RandomText(random, static_cast<int>(random() % 300));
        const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(text.size());
        for (const Pair& p : kPairs)
            ASSERT_EQ(Hex(Convert(p.real, text, p.perByte * n + 16)), Hex(Convert(p.rules, text, p.perByte * n + 16)))
                << p.name << " on " << Hex(text);
    }
}

TEST_P(ReferenceAgreement, RandomTextAtEveryCapacity) {
    std::mt19937 random(99);
    for (int round = 0; round < 150; ++round) {
        const Bytes text = RandomText(random, 60 + static_cast<int>(random() % 60));
        const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(text.size());
        for (const Pair& p : kPairs)
            for (std::ptrdiff_t capacity = 1; capacity <= p.perByte * n + 12; ++capacity)
                ASSERT_EQ(Hex(Convert(p.real, text, capacity)), Hex(Convert(p.rules, text, capacity)))
                    << p.name << " capacity " << capacity << " on " << Hex(text);
    }
}

// Text made of whole characters of every encoding, in runs, so the block paths for
// long stretches of one kind (half-width katakana in EUC-JP, pairs, ASCII) and their
// edges are met as they are in real files.
TEST_P(ReferenceAgreement, RunsOfWholeCharacters) {
    static const Bytes units[] = {
        {0x8E, 0xB1},
        {0x8E, 0xDF},
        {0xA4, 0xA2},
        {0xB0, 0xA1},
        {0xFE, 0xFE},
        {0x82, 0xA0},
        {0x88, 0x9F},
        {0xEF, 0x40},
        {0xB1},
        {0xDF},
        {'a'},
        {' '},
        {0x0D, 0x0A},
        {0x0A},
        {0x0D},
        {0x21, 0x7E},
        {0x1B, 0x24, 0x42},
        {0x1B, 0x28, 0x42},
        {0x1B, 0x28, 0x49},
        {0x00},
        {0x8E, 0x00},
        {0x8F, 0xA1, 0xA1},
        {0x82, 0x0D},
    };
    std::mt19937 random(4242);
    for (int round = 0; round < 3000; ++round) {
        Bytes text;
        const int length = static_cast<int>(random() % 400);
        while (static_cast<int>(text.size()) < length) {
            const Bytes& unit = units[random() % std::size(units)];
            const int run = random() % 3 == 0 ? 1 + static_cast<int>(random() % 40) : 1;
            for (int k = 0; k < run; ++k)
                text.insert(text.end(), unit.begin(), unit.end());
        }
        const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(text.size());
        const std::ptrdiff_t capacity =
            round % 2 ? 5 * n + 16 : 1 + static_cast<std::ptrdiff_t>(random() % (2 * n + 16));
        for (const Pair& p : kPairs)
            ASSERT_EQ(Hex(Convert(p.real, text, capacity)), Hex(Convert(p.rules, text, capacity)))
                << p.name << " capacity " << capacity << " on " << Hex(text);
    }
}

// ISO-2022-JP as encoders write it and as they do not: odd kanji runs whose last byte
// pairs with the next ESC, repeated and unknown sequences, line breaks and NULs in
// kanji mode, katakana. Moving it along by one byte at a time puts every one of them
// at every place of a block and across the edge between two.
TEST_P(ReferenceAgreement, NetworkTextAtEveryAlignment) {
    const std::string body = std::string("\x1B$B0!0!0!\x1B(Bab\r\n\x1B$B0!0\x1B(Bcd\x1B$B\x1B$B0!\x1B(J") +
                             "ef\x1B$B0!\r\n0!\x1B(Bx\ny\x1B(I12\x1B(B\x1B$B0" + std::string(1, '\0') +
                             "!\x1B(Bz\x1B$@4\x7F\x1B(B\r\x1B$B0!0!0!0!0!0!0!0!0!0!0!0!0!0!0!0!0!0!0!0!0\x1B(B" +
                             "\x1BK0!\x1B&@0!\x1B"
                             "A\x1B$(D0!\x1B(B.";
    for (int shift = 0; shift <= 140; ++shift) {
        Bytes text(static_cast<std::size_t>(shift), 'a');
        for (int copy = 0; copy < 3; ++copy)
            text.insert(text.end(), body.begin(), body.end());
        const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(text.size());
        for (const Pair& p : kPairs)
            ASSERT_EQ(Hex(Convert(p.real, text, p.perByte * n + 16)), Hex(Convert(p.rules, text, p.perByte * n + 16)))
                << p.name << " shifted by " << shift;
    }
}

VELTO_ON_EVERY_KERNEL_TABLE(ReferenceAgreement);

} // namespace
} // namespace velto
