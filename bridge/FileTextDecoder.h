#pragma once
// A file's bytes of one format turned into working text a block at a time, so that
// neither the whole file nor its whole working text need be held. What a block edge
// cuts (a pair, a CR LF, an escape sequence and the character set it chose, a UTF-8
// sequence, the UTF-8 mark at the start) is carried into the next block, and each
// block of working text ends on a whole character, so the result is the whole-file
// decoding cut into pieces: the same text, the same lent codes and the same lost
// characters.
#include <cstddef>
#include <memory>
#include <string_view>

#include "bridge/CodeLending.h"
#include "codec/Conversion.h"
#include "codec/Decode.h"
#include "codec/GetaCount.h"
#include "codec/TextFormat.h"

namespace velto {

class FileTextDecoder {
public:
    // A UTF-8 file's characters outside code page 932 are lent codes of `lending`,
    // which must outlive the decoder.
    FileTextDecoder(TextFormat format, CodeLending& lending);
    FileTextDecoder(const FileTextDecoder&) = delete;
    FileTextDecoder& operator=(const FileTextDecoder&) = delete;

    TextFormat Format() const { return m_format; }
    // Whether decoding lends codes of the lending: only a UTF-8 file's does. Until the
    // last block is decoded, the lending is not complete.
    bool LendsCodes() const { return m_format == kFormatUtf8; }

    // Whether a file's working text is its own bytes with nothing changed but its line
    // breaks, each made CR LF: a Shift_JIS file's when it holds no NUL (`hasNul`), which
    // the decoding drops.
    bool KeepsAllButLineBreaks(bool hasNul) const {
        return (m_format == kFormatWindows || m_format == kFormatMac) && !hasNul;
    }

    // A UTF-8 file's own user-defined characters, whose codes are never lent to another
    // character: every byte of the file passes here, in order and in blocks of any size,
    // before the first block is decoded. Does nothing for another format.
    void NoteOwnCharacters(const unsigned char* bytes, std::ptrdiff_t n);

    // Room for the next n bytes of the file, behind what the last block left: the
    // caller reads them there and calls DecodeRead, which saves copying them.
    unsigned char* ReadSpace(std::ptrdiff_t n);
    // The working text of the n bytes just put into ReadSpace(n) (`last`: they end the
    // file): whole characters, valid until the next call. The last call gives the rest.
    std::string_view DecodeRead(std::ptrdiff_t n, bool last);
    // The same for n bytes that lie elsewhere.
    std::string_view Decode(const unsigned char* bytes, std::ptrdiff_t n, bool last);
    // The same for n bytes of a file held whole (a NUL after its end) that follow in
    // memory those of every block before, all given here: decoded where they lie, with
    // what the last block left read in place before them. Not mixed with the calls above.
    std::string_view DecodeHeld(const unsigned char* bytes, std::ptrdiff_t n, bool last);

    // The whole file at once (file[n] must be NUL) in a buffer of OutputCapacity(n)
    // bytes, so the .LOG stamp fits behind the text; for a decoder given nothing yet.
    ByteBuffer DecodeWhole(const unsigned char* file, std::ptrdiff_t n);

    // The characters that became the geta mark so far; the line is counted over the
    // whole text.
    const GetaLoss& Lost() const { return m_lost; }

private:
    // The working text of the length bytes at `in`, which begin with those the last
    // block left; sets m_carried to the bytes left at their end.
    std::string_view decodeBlock(const unsigned char* in, std::ptrdiff_t length, bool last);
    // Decodes the length bytes at `in` (followed by a NUL, or by more of the file) into
    // out, steps beginning below stopAt; returns the output bytes and sets consumed.
    std::ptrdiff_t DecodeSpan(const unsigned char* in, std::ptrdiff_t stopAt, std::ptrdiff_t length, unsigned char* out,
                              std::ptrdiff_t capacity, std::ptrdiff_t& consumed);
    void NoteLost(std::ptrdiff_t count, std::ptrdiff_t firstAt, const unsigned char* out, std::ptrdiff_t written);
    static void Reserve(std::unique_ptr<unsigned char[]>& buffer, std::ptrdiff_t& capacity, std::ptrdiff_t size,
                        std::ptrdiff_t keep);

    TextFormat m_format;
    CodeLending& m_lending;
    BlockDecodeState m_state;
    GetaLoss m_lost;
    std::ptrdiff_t m_linesBefore = 0; // LF bytes of the text before this block, until a loss
    bool m_markChecked = false; // a UTF-8 file's mark was looked for

    // The file's bytes: what the last block left, then the block just read.
    std::unique_ptr<unsigned char[]> m_input;
    std::ptrdiff_t m_inputCapacity = 0;
    std::ptrdiff_t m_carried = 0;
    // The working text: the end of a character the last block began, then this block's.
    std::unique_ptr<unsigned char[]> m_output;
    std::ptrdiff_t m_outputCapacity = 0;
    std::ptrdiff_t m_held = 0;
    std::unique_ptr<unsigned char[]> m_heldBytes;
    std::ptrdiff_t m_heldCapacity = 0;
    // The last bytes that NoteOwnCharacters saw, for a sequence a block edge cuts.
    unsigned char m_ownTail[2] = {};
    int m_ownTailLength = 0;
};

} // namespace velto
