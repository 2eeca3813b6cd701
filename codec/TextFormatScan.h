#pragma once
// The detection of a file's format over its bytes given in blocks, so that a load
// need not hold the whole file: the same result as over the whole file at once
// (DetectTextFormat is this scan over one block).
#include <cstddef>

#include "codec/LineBreakCount.h"
#include "codec/TextFormat.h"

namespace velto {

class TextFormatScan {
public:
    // The next n bytes of the file, followed by a NUL (the look at the byte after a CR).
    void Add(const unsigned char* block, std::ptrdiff_t n) { add(block, n, false); }
    // The whole file as one block, followed by a NUL, on a scan given nothing yet: its
    // line breaks are then looked at only when it is UTF-8, the one format they decide.
    void AddWhole(const unsigned char* data, std::ptrdiff_t n) { add(data, n, true); }

    // Whether the bytes so far may still be UTF-8: valid but for a sequence the last
    // block cut.
    bool MayBeUtf8() const { return m_utf8Valid; }
    // What LooksLikeUtf8 says of the whole file.
    bool LooksLikeUtf8() const { return m_utf8Valid && m_utf8TailLength == 0 && m_multiByte; }
    bool HasNul() const { return m_nul; }
    // What Utf8FormOf says of the whole file.
    Utf8Form Form() const;
    // The classification of the whole file, as DetectTextFormat gives it.
    Classification Result(bool useMacSave) const;

private:
    void add(const unsigned char* block, std::ptrdiff_t n, bool whole);
    void AddUtf8(const unsigned char* block, std::ptrdiff_t n);

    std::ptrdiff_t m_size = 0;
    unsigned char m_head[3] = {}; // the file's first bytes, for the mark
    unsigned char m_lastByte = 0;
    KanjiCode m_decisive = kKanjiNone; // that of the last decisive marker so far
    bool m_euc = false;
    bool m_nul = false;
    LineBreak m_lineBreak = kBreakNone;
    bool m_utf8Valid = true;
    bool m_multiByte = false;
    unsigned char m_utf8Tail[4] = {}; // a sequence the last block cut
    int m_utf8TailLength = 0;
    LineBreakCounts m_breaks;
    bool m_whole = false; // AddWhole took the file; m_otherBreaks stands for m_breaks
    bool m_otherBreaks = false;
};

} // namespace velto
