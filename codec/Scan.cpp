#include "codec/Scan.h"

#include "codec/Kernels.h"
#include "codec/TextFormat.h"
#include "codec/portable/Blocks16.h"

#include <cstring>

namespace velto {
namespace {

using namespace detail;

// The scan's result depends only on the last line-break byte, the last decisive kanji
// marker and whether any EUC byte or NUL occurs, so it is computed from the end
// backwards and usually stops within the last line. Only the LF of a CR LF is ever
// passed over, and an LF is neither a marker nor a NUL, so nothing else is skipped.

bool IsDecisive(unsigned char b) { return b == 0x1B || (b >= 0x81 && b <= 0x8D) || (b >= 0x90 && b <= 0x9F); }
bool IsEucByte(unsigned char b) { return b >= 0xA1 && b <= 0xFE; }

unsigned DecisiveMask(const unsigned char* p) {
    return MaskRange(p, 0x81, 0x8D) | MaskRange(p, 0x90, 0x9F) | MaskEq(p, 0x1B, 0x1B, 0x1B);
}

struct KanjiScan {
    KanjiCode code;
    std::ptrdiff_t nulUnknownBelow; // NULs from here to the end are counted in nul
    bool nul;
};

KanjiScan KanjiCodeFromEnd(const unsigned char* data, std::ptrdiff_t length) {
    bool euc = false, nul = false;
    std::ptrdiff_t end = length;
    if (const ScanBackLoop scanBack = Kernels().scanBack) {
        const ScanProgress done = scanBack(data, end);
        end = done.end;
        euc = done.euc;
        nul = done.nul;
    }
    const std::ptrdiff_t nulUnknownBelow = end;
    for (; end >= kBlock; end -= kBlock) {
        const unsigned char* block = data + end - kBlock;
        if (const unsigned decisive = DecisiveMask(block))
            return {block[HighestBit(decisive)] == 0x1B ? kKanjiJis : kKanjiSjis, nulUnknownBelow, nul};
        euc = euc || MaskRange(block, 0xA1, 0xFE) != 0;
    }
    while (end > 0) {
        const unsigned char b = data[--end];
        if (IsDecisive(b))
            return {b == 0x1B ? kKanjiJis : kKanjiSjis, nulUnknownBelow, nul};
        euc = euc || IsEucByte(b);
    }
    return {euc ? kKanjiEuc : kKanjiNone, nulUnknownBelow, nul};
}

LineBreak LineBreakAt(const unsigned char* data, std::ptrdiff_t p) {
    if (data[p] == 0x0D)
        return kBreakCr; // the byte after it is not an LF: p is the last break byte
    return p > 0 && data[p - 1] == 0x0D ? kBreakCrLf : kBreakLf;
}

LineBreak LineBreakFromEnd(const unsigned char* data, std::ptrdiff_t length) {
    std::ptrdiff_t end = length;
    for (; end >= kBlock; end -= kBlock) {
        const unsigned char* block = data + end - kBlock;
        if (const unsigned breaks = MaskEq(block, 0x0A, 0x0D, 0x0D))
            return LineBreakAt(data, end - kBlock + HighestBit(breaks));
    }
    while (end > 0) {
        --end;
        if (data[end] == 0x0A || data[end] == 0x0D)
            return LineBreakAt(data, end);
    }
    return kBreakNone;
}

} // namespace

std::uint8_t ScanKanjiCode(const unsigned char* data, std::ptrdiff_t length, KanjiCode& kanjiCode,
                           LineBreak& lineBreak) {
    kanjiCode = kKanjiNone;
    lineBreak = kBreakNone;
    if (length <= 0)
        return 0;
    lineBreak = LineBreakFromEnd(data, length);
    const KanjiScan kanji = KanjiCodeFromEnd(data, length);
    kanjiCode = kanji.code;
    const bool nul = kanji.nul || std::memchr(data, 0, static_cast<std::size_t>(kanji.nulUnknownBelow)) != nullptr;
    return nul ? kScanHasNul : 0;
}

} // namespace velto
