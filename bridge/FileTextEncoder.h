#pragma once
// Working text to a format's file bytes one block at a time, so that a save or a
// conversion can write the file as it is made instead of holding it whole. What a
// block's edge cuts is carried into the next block: the lead byte of a pair, the CR of
// a CR LF, the Network format's character set (its closing escape comes after the last
// block), and the UTF-8 mark goes before the first. The bytes and the losses are those
// of the whole text encoded at once, wherever the blocks are cut.
#include <cstddef>
#include <span>

#include "bridge/CodeLending.h"
#include "codec/Conversion.h"
#include "codec/GetaCount.h"
#include "codec/Jis.h"
#include "codec/TextFormat.h"

namespace velto {

class FileTextEncoder {
public:
    // `lending` is the document's, and must outlive the encoder.
    FileTextEncoder(TextFormat format, Utf8Form form, const CodeLending& lending);

    // Encodes the next n bytes of the working text (`last`: the text ends with them; a
    // last block may be empty) and returns the file bytes they complete, valid until
    // the next call (the Windows format's may be the text itself). A byte the block's
    // edge leaves open comes out with the next block.
    std::span<const unsigned char> Encode(const unsigned char* text, std::ptrdiff_t n, bool last);

    // The same walk counting the losses only, without making the bytes.
    void Count(const unsigned char* text, std::ptrdiff_t n, bool last);

    // Says that the lending holds every code the text will use (no block decoded later
    // lends more): a format that loses nothing of its own then loses nothing at all when
    // the lending is empty, and the lines before a first loss need not be counted.
    void LendingIsComplete() { m_lendingComplete = true; }

    // Whether any text could lose a character here: a UTF-8 file holds every one, and
    // the Windows and Mac formats hold all but lent characters. When not, counting the
    // losses is a walk for nothing.
    bool MayLose() const;

    // Says that the blocks to come are consecutive pieces of one text held whole from
    // `whole` on: the line of a first loss is then counted there once it comes, instead
    // of the lines of every block before it, and as line breaks of every kind (CR LF, a
    // lone CR or LF), so that the text may be a file's bytes whose line breaks the
    // working text would have as CR LF (see TakesAnyLineBreak).
    void TextHeldFrom(const unsigned char* whole) { m_whole = whole; }

    // Whether the bytes made are the same for a line break of every kind in the text:
    // every format but Windows and UTF-8 writes each as its own line break.
    bool TakesAnyLineBreak() const {
        return m_format == kFormatUnix || m_format == kFormatNetwork || m_format == kFormatMac;
    }

    // What the blocks so far lose: the format's own losses and the lent characters that
    // a Shift_JIS based format cannot hold (a JIS twin or a user-defined character of
    // the text's own is written as its code, not lost).
    GetaLoss Losses() const;

    // The buffer of the last Encode, taken whole: for a text encoded in one block.
    ByteBuffer TakeBytes();

private:
    void walk(const unsigned char* text, std::ptrdiff_t n, bool last, bool write);
    // Takes text[0, n), which begins a character, up to where its end leaves a byte open
    // (all of it when `whole`: text[n] is then a NUL), and returns how far it took.
    std::ptrdiff_t part(const unsigned char* text, std::ptrdiff_t n, bool whole, bool write);
    unsigned char* room(std::ptrdiff_t more);
    // Whether a code is or may yet be lent, whose character a format may lose.
    bool lentMayBeLost() const;
    // Whether a first loss may still come, for which the lines are counted.
    bool countsLines() const;
    // A block's losses added to those of the blocks before it, whose LF bytes were
    // `lines`: the same figures as one count over the whole text.
    void addBlockLosses(GetaLoss& into, const GetaLoss& block, std::ptrdiff_t lines) const;

    TextFormat m_format;
    Utf8Form m_form;
    const CodeLending& m_lending;
    bool m_started = false;
    detail::JisMode m_mode = detail::JisMode::kAscii;
    unsigned char m_carry[4] = {}; // the bytes a block's edge left open, NUL after them
    std::ptrdiff_t m_carried = 0;
    std::ptrdiff_t m_lines = 0; // the LF bytes of the blocks before, while a first loss may come
    const unsigned char* m_whole = nullptr; // the text held whole, see TextHeldFrom
    std::ptrdiff_t m_given = 0; // the text's bytes given before this block
    std::ptrdiff_t m_partAt = 0; // where in the text the bytes that part() takes begin
    std::ptrdiff_t m_carryAt = 0; // where in the text m_carry begins
    bool m_lendingComplete = false;
    GetaLoss m_lent;
    GetaLoss m_formatLoss;
    ByteBuffer m_out;
    ByteBuffer m_legacy;
};

} // namespace velto
