#include "codec/TextFormatScan.h"

#include <algorithm>
#include <cstring>

#include "codec/Scan.h"
#include "codec/Utf8Check.h"
#include "codec/portable/Blocks16.h"

namespace velto {
namespace {

using namespace detail;

// The bytes of the sequence that a lead byte begins, 0 for a byte that begins none.
int sequenceLength(unsigned char b) {
    if (b < 0x80)
        return 1;
    if (b >= 0xC2 && b <= 0xDF)
        return 2;
    if (b >= 0xE0 && b <= 0xEF)
        return 3;
    if (b >= 0xF0 && b <= 0xF4)
        return 4;
    return 0;
}

// How many of the n bytes at the end begin a sequence that they cut short.
int cutSequence(const unsigned char* data, std::ptrdiff_t n) {
    for (int k = 1; k <= 3 && k <= n; ++k) {
        const unsigned char b = data[n - k];
        if (b < 0x80)
            return 0;
        if (b >= 0xC0)
            return sequenceLength(b) > k ? k : 0;
    }
    return 0;
}

} // namespace

void TextFormatScan::add(const unsigned char* block, std::ptrdiff_t n, bool whole) {
    if (n <= 0)
        return;
    for (std::ptrdiff_t k = 0; m_size + k < 3 && k < n; ++k)
        m_head[m_size + k] = block[k];

    KanjiCode code = kKanjiNone;
    LineBreak lineBreak = kBreakNone;
    m_nul = (ScanKanjiCode(block, n, code, lineBreak) & kScanHasNul) != 0 || m_nul;
    if (code == kKanjiJis || code == kKanjiSjis)
        m_decisive = code;
    m_euc = m_euc || code == kKanjiEuc;
    if (lineBreak != kBreakNone) {
        // An LF that is this block's only break byte ends the CR LF the last block began.
        if (lineBreak == kBreakLf && block[0] == 0x0A && m_lastByte == 0x0D &&
            std::find_if(block + 1, block + n, [](unsigned char b) { return b == 0x0A || b == 0x0D; }) == block + n)
            lineBreak = kBreakCrLf;
        m_lineBreak = lineBreak;
    }
    if (m_utf8Valid)
        AddUtf8(block, n);
    // The line breaks matter for UTF-8 text alone, which a file with the mark is.
    const bool marked = m_size + n >= 3 && HasUtf8Bom(m_head, 3);
    if (whole) {
        m_whole = true;
        m_lastByte = block[n - 1];
        m_size = n;
        if (marked || LooksLikeUtf8())
            m_otherBreaks = HasOtherLineBreaks(block, n, Form().crLf);
        return;
    }
    if (m_utf8Valid || marked) {
        const LineBreakCounts counts = CountLineBreaks(block, n);
        m_breaks.crlf += counts.crlf;
        m_breaks.lf += counts.lf;
        m_breaks.cr += counts.cr;
        if (m_lastByte == 0x0D && block[0] == 0x0A) {
            // Counted as a lone CR and a lone LF, one on each side of the edge.
            m_breaks.crlf += 1;
            m_breaks.lf -= 1;
            m_breaks.cr -= 1;
        }
    }
    m_lastByte = block[n - 1];
    m_size += n;
}

void TextFormatScan::AddUtf8(const unsigned char* block, std::ptrdiff_t n) {
    std::ptrdiff_t from = 0;
    if (m_utf8TailLength > 0) {
        // The sequence the last block cut, with as much of this block as it needs.
        const int need = sequenceLength(m_utf8Tail[0]);
        const auto taken = static_cast<int>(std::min<std::ptrdiff_t>(need - m_utf8TailLength, n));
        std::memcpy(m_utf8Tail + m_utf8TailLength, block, static_cast<std::size_t>(taken));
        m_utf8TailLength += taken;
        from = taken;
        if (m_utf8TailLength < need)
            return;
        if (ReadUtf8Sequence(m_utf8Tail, need).length != need) {
            m_utf8Valid = false;
            return;
        }
        m_multiByte = true;
        m_utf8TailLength = 0;
    }
    const int cut = cutSequence(block + from, n - from);
    const std::ptrdiff_t whole = n - from - cut;
    const Utf8Verdict verdict = CheckUtf8(block + from, whole);
    m_utf8Valid = verdict.valid;
    m_multiByte = m_multiByte || (verdict.valid && verdict.multiByte);
    if (!m_utf8Valid)
        return;
    std::memcpy(m_utf8Tail, block + n - cut, static_cast<std::size_t>(cut));
    m_utf8TailLength = cut;
}

Utf8Form TextFormatScan::Form() const {
    Utf8Form form;
    form.bom = HasUtf8Bom(m_head, std::min<std::ptrdiff_t>(m_size, 3));
    if (m_lineBreak != kBreakNone)
        form.crLf = m_lineBreak != kBreakLf;
    return form;
}

Classification TextFormatScan::Result(bool useMacSave) const {
    if (!Form().bom && !LooksLikeUtf8()) {
        const KanjiCode code = m_decisive != kKanjiNone ? m_decisive : m_euc ? kKanjiEuc : kKanjiNone;
        return ClassifyTextFormat(code, m_lineBreak, m_nul ? kScanHasNul : 0, useMacSave);
    }
    Classification result;
    result.format = kFormatUtf8;
    result.warnNul = m_nul;
    result.utf8 = Form();
    const std::ptrdiff_t foreign = result.utf8.crLf ? m_breaks.lf + m_breaks.cr : m_breaks.crlf + m_breaks.cr;
    result.warnLineBreak = m_whole ? m_otherBreaks : foreign > 0;
    return result;
}

} // namespace velto
