#include "bridge/FileTextEncoder.h"

#include <algorithm>
#include <cstring>

#include "bridge/SjisBridge.h"
#include "codec/Encode.h"
#include "codec/LineBreakCount.h"
#include "codec/SjisLead.h"

namespace velto {
namespace {

constexpr unsigned char kCr = 0x0D;

void noteLost(GetaLoss& loss, const unsigned char* text, std::ptrdiff_t at, std::uint16_t code) {
    if (loss.count++ == 0) {
        loss.firstLine = LineOfOffset(text, at);
        loss.firstAt = at;
    }
    loss.AddSample(code);
}

// n bytes of working text at `out` (room for n + 1) with every lent code replaced by the
// code a Shift_JIS based format writes for its character, or the geta mark (counted in
// `lost`); a NUL after them.
void withoutLentCodes(const unsigned char* text, std::ptrdiff_t n, const CodeLending& lending, GetaLoss& lost,
                      unsigned char* out) {
    std::ptrdiff_t w = 0;
    for (std::ptrdiff_t i = 0; i < n;) {
        const unsigned b = text[i];
        if (!IsSjisLeadByte(b) || i + 1 == n) {
            out[w++] = static_cast<unsigned char>(b);
            ++i;
            continue;
        }
        const auto code = static_cast<std::uint16_t>(b << 8 | text[i + 1]);
        std::uint16_t written = code;
        if (b >= 0xF0)
            if (const char32_t cp = lending.CharacterOf(code)) {
                written = LegacyCodeOf(cp);
                if (written == 0) {
                    noteLost(lost, text, i, code);
                    written = kGetaCode;
                }
            }
        if (written > 0xFF)
            out[w++] = static_cast<unsigned char>(written >> 8);
        out[w++] = static_cast<unsigned char>(written);
        i += 2;
    }
    out[w] = 0;
}

// The lent characters' losses, then the format's own.
GetaLoss bothLosses(GetaLoss into, const GetaLoss& more) {
    if (more.count == 0)
        return into;
    into.firstLine = into.count == 0 || more.firstLine < into.firstLine ? more.firstLine : into.firstLine;
    into.count += more.count;
    for (int k = 0; k < more.sampleCount && into.sampleCount < GetaLoss::kMaxSamples; ++k)
        into.samples[into.sampleCount++] = more.samples[k];
    return into;
}

bool formatLoses(TextFormat format) { return format == kFormatUnix || format == kFormatNetwork; }

// Where the codec's encoders may stop in n bytes that begin a character: before a last
// byte that needs the byte after it, a lead byte (its trail byte may follow) or a CR
// (its LF may follow). A byte that is not lead-class always ends a character (alone or
// as a trail byte), and every lead-class byte is also trail-class, so the lead-class
// bytes after it pair up from their first: an odd run ends in a lead byte.
std::ptrdiff_t legacyCut(const unsigned char* text, std::ptrdiff_t n) {
    std::ptrdiff_t run = 0;
    while (run < n && IsSjisLeadByte(text[n - 1 - run]))
        ++run;
    if (run % 2 == 1)
        return n - 1;
    return n > 0 && text[n - 1] == kCr ? n - 1 : n;
}

} // namespace

FileTextEncoder::FileTextEncoder(TextFormat format, Utf8Form form, const CodeLending& lending)
    : m_format(format == kFormatUnix || format == kFormatNetwork || format == kFormatMac || format == kFormatUtf8
                   ? format
                   : kFormatWindows),
      m_form(form), m_lending(lending) {}

unsigned char* FileTextEncoder::room(std::ptrdiff_t more) {
    if (m_out.size + more > m_out.capacity) {
        ByteBuffer larger = AllocateBuffer(std::max(m_out.size + more, 2 * m_out.capacity));
        std::memcpy(larger.data.get(), m_out.data.get(), static_cast<std::size_t>(m_out.size));
        larger.size = m_out.size;
        m_out = std::move(larger);
    }
    return m_out.data.get() + m_out.size;
}

bool FileTextEncoder::lentMayBeLost() const { return !m_lendingComplete || !m_lending.IsEmpty(); }

bool FileTextEncoder::MayLose() const { return m_format != kFormatUtf8 && (formatLoses(m_format) || lentMayBeLost()); }

void FileTextEncoder::addBlockLosses(GetaLoss& into, const GetaLoss& block, std::ptrdiff_t lines) const {
    if (block.count == 0)
        return;
    if (into.count == 0) {
        if (m_whole) {
            const LineBreakCounts before = CountLineBreaks(m_whole, m_partAt + block.firstAt);
            into.firstLine = 1 + before.crlf + before.lf + before.cr;
        } else {
            into.firstLine = lines + block.firstLine;
        }
    }
    into.count += block.count;
    for (int k = 0; k < block.sampleCount; ++k)
        into.AddSample(block.samples[k]);
}

bool FileTextEncoder::countsLines() const {
    if (m_whole)
        return false;
    const bool lentLossMayCome = m_lent.count == 0 && lentMayBeLost();
    return lentLossMayCome || (formatLoses(m_format) && m_formatLoss.count == 0);
}

std::ptrdiff_t FileTextEncoder::part(const unsigned char* text, std::ptrdiff_t n, bool whole, bool write) {
    const bool lends = !m_lending.IsEmpty();
    if (m_format == kFormatUtf8) {
        if (!write)
            return n; // UTF-8 holds every character
        std::size_t consumed = 0;
        char* out = reinterpret_cast<char*>(room(3 * n + 4));
        m_out.size += static_cast<std::ptrdiff_t>(
            EncodeUtf8Block(text, static_cast<std::size_t>(n), whole, out, &m_lending, m_form.crLf, &consumed));
        return static_cast<std::ptrdiff_t>(consumed);
    }
    const std::ptrdiff_t done = whole ? n : legacyCut(text, n);
    // A code may be lent in a later block: the lines are counted until a first loss.
    const std::ptrdiff_t linesBefore = m_lines;
    if (countsLines())
        m_lines += LineOfOffset(text, done) - 1;
    if (!write && !lends && !formatLoses(m_format))
        return done;
    const unsigned char* legacy = text;
    GetaLoss lent;
    // The Windows format's bytes are the legacy text itself: made straight in the output.
    const bool inOutput = write && m_format == kFormatWindows;
    if (lends) {
        unsigned char* to;
        if (inOutput) {
            to = room(done + 1);
        } else {
            if (m_legacy.capacity < done + 1)
                m_legacy = AllocateBuffer(done + 1);
            to = m_legacy.data.get();
        }
        withoutLentCodes(text, done, m_lending, lent, to);
        legacy = to;
    }
    addBlockLosses(m_lent, lent, linesBefore);
    if (!write) {
        addBlockLosses(m_formatLoss, CountEncodeLosses(legacy, done, m_format), linesBefore);
        return done;
    }
    if (m_format == kFormatWindows) {
        if (!lends)
            std::memcpy(room(done + 1), text, static_cast<std::size_t>(done));
        m_out.size += done;
        return done;
    }
    // The EUC and JIS encoders count what they lose on the way.
    const std::ptrdiff_t capacity = EncodeCapacity(done, m_format);
    unsigned char* out = room(capacity);
    GetaLoss lost;
    m_out.size += m_format == kFormatNetwork ? EncodeJisBlock(legacy, out, done, capacity, m_mode, false, &lost)
                  : m_format == kFormatUnix  ? EncodeEucCounting(legacy, out, done, capacity, lost)
                                             : EncodeFromWorkingText(m_format, legacy, out, done, capacity);
    addBlockLosses(m_formatLoss, lost, linesBefore);
    return done;
}

void FileTextEncoder::walk(const unsigned char* text, std::ptrdiff_t n, bool last, bool write) {
    m_out.size = 0;
    if (!m_started && write && m_format == kFormatUtf8 && m_form.bom) {
        std::memcpy(room(3), kUtf8Bom, 3);
        m_out.size += 3;
    }
    m_started = true;
    const std::ptrdiff_t given = n;
    std::ptrdiff_t at = m_given; // where in the text `text` begins
    if (m_carried > 0 && n > 0) {
        // The byte left open and the next two: whatever decides it lies among them.
        unsigned char stash[sizeof m_carry + 3];
        const std::ptrdiff_t take = std::min<std::ptrdiff_t>(n, 2);
        std::memcpy(stash, m_carry, static_cast<std::size_t>(m_carried));
        std::memcpy(stash + m_carried, text, static_cast<std::size_t>(take));
        stash[m_carried + take] = 0;
        // At most the last byte is left open again, and it is one of text's.
        m_partAt = m_carryAt;
        const std::ptrdiff_t used = part(stash, m_carried + take, false, write) - m_carried;
        text += used;
        n -= used;
        at += used;
        m_carried = 0;
    }
    if (m_carried == 0) {
        m_partAt = at;
        const std::ptrdiff_t done = part(text, n, false, write);
        m_carried = n - done;
        m_carryAt = at + done;
        std::memcpy(m_carry, text + done, static_cast<std::size_t>(m_carried));
    }
    m_given += given;
    if (!last)
        return;
    if (m_carried > 0) {
        m_carry[m_carried] = 0; // the end of the text decides it
        m_partAt = m_carryAt;
        part(m_carry, m_carried, true, write);
        m_carried = 0;
    }
    if (write && m_format == kFormatNetwork) {
        unsigned char* out = room(8);
        m_out.size += EncodeJisBlock(out, out, 0, 8, m_mode, true);
    }
}

std::span<const unsigned char> FileTextEncoder::Encode(const unsigned char* text, std::ptrdiff_t n, bool last) {
    // The Windows format without a lent code writes the working text as it stands, a
    // block that ends on a whole character at once.
    if (m_format == kFormatWindows && m_lending.IsEmpty() && m_carried == 0 && legacyCut(text, n) == n) {
        m_started = true;
        if (countsLines())
            m_lines += LineOfOffset(text, n) - 1;
        m_given += n;
        return {text, static_cast<std::size_t>(n)};
    }
    walk(text, n, last, true);
    return {m_out.data.get(), static_cast<std::size_t>(m_out.size)};
}

void FileTextEncoder::Count(const unsigned char* text, std::ptrdiff_t n, bool last) { walk(text, n, last, false); }

GetaLoss FileTextEncoder::Losses() const { return bothLosses(m_lent, m_formatLoss); }

ByteBuffer FileTextEncoder::TakeBytes() {
    if (m_out.data)
        m_out.data[m_out.size] = 0;
    return std::move(m_out);
}

} // namespace velto
