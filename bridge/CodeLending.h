#pragma once
// The user-defined codes F0 40 to F9 FC of the working text, lent for a document's
// life to the characters that code page 932 cannot hold (𠮷, 😀, Hangul, and in a
// UTF-8 document the JIS twins such as U+301C), so that the working text holds every
// character of the document losslessly. A code that the document uses for its own
// user-defined character is never lent, and a lent code is never taken back: undo
// may bring its character back at any time.
//
// One thread may lend while others convert text decoded before: CharacterOf, IsEmpty
// and MarkUsed may run beside Lend, and see every code lent before the text they
// convert was handed to them. CodeOf belongs to the lending thread.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velto {

class CodeLending {
public:
    static constexpr std::uint16_t kFirstCode = 0xF040;
    static constexpr std::uint16_t kLastCode = 0xF9FC;
    static constexpr int kCodeCount = 1880; // ten lead bytes of 188 trail bytes

    // Whether `code` (lead << 8 | trail) is one of the user-defined codes.
    static bool IsUserDefined(std::uint16_t code);

    // The character lent `code`, or 0.
    char32_t CharacterOf(std::uint16_t code) const;
    // The code lent to `cp`, or 0.
    std::uint16_t CodeOf(char32_t cp) const;
    // The code lent to `cp`, lending a free one when it has none; 0 when every code is
    // lent or used.
    std::uint16_t Lend(char32_t cp);
    // The document holds its own user-defined character on `code`.
    void MarkUsed(std::uint16_t code);
    // Every user-defined code in the working text.
    void MarkUsedIn(std::string_view working);
    bool IsLent(std::uint16_t code) const { return CharacterOf(code) != 0; }
    bool IsEmpty() const { return LentCount() == 0; }
    std::size_t LentCount() const;
    void Clear();

    // A UTF-8 document keeps every code point as it came; a document in a Shift_JIS
    // based format takes the JIS twins as their code page 932 characters.
    bool KeepsEveryCodePoint() const { return m_keepEvery; }
    void SetKeepsEveryCodePoint(bool keep) { m_keepEvery = keep; }

private:
    static int IndexOf(std::uint16_t code);
    static std::uint16_t CodeAt(int index);

    // By index; read and written as atomics, for the threads beside the lending one.
    std::vector<char32_t> m_lent = std::vector<char32_t>(kCodeCount, 0); // 0: not lent
    std::vector<std::uint8_t> m_used = std::vector<std::uint8_t>(kCodeCount, 0);
    std::size_t m_lentCount = 0;
    std::unordered_map<char32_t, std::uint16_t> m_codes;
    int m_nextFree = 0; // no free code below this index
    bool m_keepEvery = false;
};

} // namespace velto
