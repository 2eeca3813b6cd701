#include "bridge/FileTextDecoder.h"

#include <algorithm>
#include <cstring>

#include "bridge/SjisBridge.h"
#include "codec/SjisLead.h"

namespace velto {
namespace {

// A block's steps stop this many bytes before its end, so that the longest character
// or escape sequence begun before the stop (four bytes) and a CR's look at the byte
// after it read real bytes, as they would in the whole file.
constexpr std::ptrdiff_t kTail = 8;

// Where a block of working text may end: after a byte that neither begins a pair
// nor can be the second byte of one (the byte before it begins none either). Every
// reader of the working text is then at the start of a character there, however it
// pairs bytes. 0 when no such place follows the block's start.
std::ptrdiff_t lastCharacterEnd(const unsigned char* text, std::ptrdiff_t n) {
    for (std::ptrdiff_t p = n; p >= 1; --p)
        if (!IsSjisLeadByte(text[p - 1]) && (p == 1 || !IsSjisLeadByte(text[p - 2])))
            return p;
    return 0;
}

} // namespace

FileTextDecoder::FileTextDecoder(TextFormat format, CodeLending& lending) : m_format(format), m_lending(lending) {}

void FileTextDecoder::Reserve(std::unique_ptr<unsigned char[]>& buffer, std::ptrdiff_t& capacity, std::ptrdiff_t size,
                              std::ptrdiff_t keep) {
    if (size <= capacity)
        return;
    const std::ptrdiff_t grown = std::max(size, capacity + capacity / 2);
    auto larger = std::make_unique_for_overwrite<unsigned char[]>(static_cast<std::size_t>(grown));
    if (keep > 0)
        std::memcpy(larger.get(), buffer.get(), static_cast<std::size_t>(keep));
    buffer = std::move(larger);
    capacity = grown;
}

void FileTextDecoder::NoteOwnCharacters(const unsigned char* bytes, std::ptrdiff_t n) {
    if (m_format != kFormatUtf8 || n <= 0)
        return;
    // A sequence that began in the last bytes seen is read again with this block's
    // first bytes; marking a code twice changes nothing.
    unsigned char joint[4];
    const int held = m_ownTailLength;
    const int taken = static_cast<int>(std::min<std::ptrdiff_t>(n, 2));
    std::memcpy(joint, m_ownTail, static_cast<std::size_t>(held));
    std::memcpy(joint + held, bytes, static_cast<std::size_t>(taken));
    if (held > 0)
        MarkOwnCharacters(joint, static_cast<std::size_t>(held + taken), m_lending);
    MarkOwnCharacters(bytes, static_cast<std::size_t>(n), m_lending);
    const unsigned char* end = n >= 2 ? bytes + n : joint + held + taken;
    m_ownTailLength = std::min(2, held + taken);
    std::memcpy(m_ownTail, end - m_ownTailLength, static_cast<std::size_t>(m_ownTailLength));
}

unsigned char* FileTextDecoder::ReadSpace(std::ptrdiff_t n) {
    Reserve(m_input, m_inputCapacity, m_carried + n + 1, m_carried);
    return m_input.get() + m_carried;
}

std::string_view FileTextDecoder::Decode(const unsigned char* bytes, std::ptrdiff_t n, bool last) {
    if (n > 0)
        std::memcpy(ReadSpace(n), bytes, static_cast<std::size_t>(n));
    else
        ReadSpace(0);
    return DecodeRead(n, last);
}

std::string_view FileTextDecoder::DecodeRead(std::ptrdiff_t n, bool last) {
    unsigned char* in = m_input.get();
    const std::ptrdiff_t length = m_carried + n;
    in[length] = 0;
    const std::string_view text = decodeBlock(in, length, last);
    if (m_carried > 0)
        std::memmove(in, in + length - m_carried, static_cast<std::size_t>(m_carried));
    return text;
}

std::string_view FileTextDecoder::DecodeHeld(const unsigned char* bytes, std::ptrdiff_t n, bool last) {
    // Steps stop kTail bytes before a block's end, so nothing but the file's end reads
    // the byte after the block.
    return decodeBlock(bytes - m_carried, m_carried + n, last);
}

std::string_view FileTextDecoder::decodeBlock(const unsigned char* in, std::ptrdiff_t length, bool last) {
    std::ptrdiff_t from = 0;
    if (m_format == kFormatUtf8 && !m_markChecked) {
        if (length < 3 && !last) {
            m_carried = length;
            return {};
        }
        m_markChecked = true;
        from = HasUtf8Bom(in, length) ? 3 : 0;
    }
    const std::ptrdiff_t stopAt = last ? length : std::max(from, length - kTail);

    Reserve(m_output, m_outputCapacity, m_held + OutputCapacity(length - from) + 1, 0);
    unsigned char* out = m_output.get();
    if (m_held > 0)
        std::memcpy(out, m_heldBytes.get(), static_cast<std::size_t>(m_held));
    std::ptrdiff_t consumed = 0;
    const std::ptrdiff_t written =
        DecodeSpan(in + from, stopAt - from, length - from, out + m_held, m_outputCapacity - m_held, consumed);
    consumed += from;
    m_carried = length - consumed;

    const std::ptrdiff_t total = m_held + written;
    const std::ptrdiff_t end = last ? total : lastCharacterEnd(out, total);
    m_held = total - end;
    Reserve(m_heldBytes, m_heldCapacity, m_held, 0);
    if (m_held > 0)
        std::memcpy(m_heldBytes.get(), out + end, static_cast<std::size_t>(m_held));
    return {reinterpret_cast<const char*>(out), static_cast<std::size_t>(end)};
}

ByteBuffer FileTextDecoder::DecodeWhole(const unsigned char* file, std::ptrdiff_t n) {
    if (m_format != kFormatUtf8) {
        // The codec's own whole-file road: the same steps, with its pages faulted in ahead.
        GetaLoss lost;
        ByteBuffer text = DecodeFileBytes(file, n, m_format, &lost);
        NoteLost(lost.count, -1, nullptr, 0);
        m_lost.firstLine = lost.firstLine;
        return text;
    }
    m_markChecked = true;
    const std::ptrdiff_t from = HasUtf8Bom(file, n) ? 3 : 0;
    ByteBuffer text = AllocateBuffer(OutputCapacity(n - from));
    std::ptrdiff_t consumed = 0;
    text.size = DecodeSpan(file + from, n - from, n - from, text.data.get(), text.capacity, consumed);
    return text;
}

std::ptrdiff_t FileTextDecoder::DecodeSpan(const unsigned char* in, std::ptrdiff_t stopAt, std::ptrdiff_t length,
                                           unsigned char* out, std::ptrdiff_t capacity, std::ptrdiff_t& consumed) {
    if (m_format == kFormatUtf8) {
        Unholdable unheld;
        std::size_t taken = 0;
        const auto written = static_cast<std::ptrdiff_t>(DecodeUtf8Block(
            in, static_cast<std::size_t>(stopAt), static_cast<std::size_t>(length), out, m_lending, unheld, taken));
        consumed = static_cast<std::ptrdiff_t>(taken);
        NoteLost(static_cast<std::ptrdiff_t>(unheld.count), static_cast<std::ptrdiff_t>(unheld.firstAt), out, written);
        return written;
    }
    WrittenGeta geta;
    const std::ptrdiff_t written =
        DecodeBlockToWorkingText(m_format, in, out, stopAt, length, capacity, geta, m_state, consumed);
    NoteLost(geta.count, geta.firstAt, out, written);
    return written;
}

void FileTextDecoder::NoteLost(std::ptrdiff_t count, std::ptrdiff_t firstAt, const unsigned char* out,
                               std::ptrdiff_t written) {
    if (m_lost.count == 0 && count > 0 && out)
        m_lost.firstLine = m_linesBefore + LineOfOffset(out, firstAt);
    m_lost.count += count;
    // The lines are counted only as far as the first loss; a Shift_JIS file's bytes
    // are its working text, of which nothing is lost.
    if (m_lost.count == 0 && out && m_format != kFormatWindows && m_format != kFormatMac)
        m_linesBefore += LineOfOffset(out, written) - 1;
}

} // namespace velto
