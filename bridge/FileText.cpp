/*
 * Converts a whole document in one call by driving a block decoder or encoder over a single block
 * marked as the last. The lending table filled while decoding is the one that counting and
 * encoding later read.
 */
#include "bridge/FileText.h"

#include <cstring>

#include "bridge/FileTextDecoder.h"
#include "bridge/FileTextEncoder.h"
#include "bridge/SjisBridge.h"
#include "codec/SjisLead.h"

namespace velto {

ByteBuffer DecodeDocumentFile(const unsigned char* file, std::ptrdiff_t n, TextFormat format, CodeLending& lending,
                              GetaLoss& lost) {
    FileTextDecoder decoder(format, lending);
    // This has to come before decoding, which lends codes as it goes and could otherwise give away
    // one that the file itself uses further on.
    decoder.NoteOwnCharacters(file, n);
    ByteBuffer text = decoder.DecodeWhole(file, n);
    lost = decoder.Lost();
    return text;
}

GetaLoss CountDocumentLosses(const unsigned char* text, std::ptrdiff_t n, TextFormat format,
                             const CodeLending& lending) {
    FileTextEncoder encoder(format, Utf8Form(), lending);
    // Counting only reads the text, so the caller still holds it for the save.
    encoder.Count(text, n, true);
    return encoder.Losses();
}

ByteBuffer EncodeDocumentText(ByteBuffer&& text, TextFormat format, Utf8Form form, const CodeLending& lending) {
    ByteBuffer taken = std::move(text);
    // The Windows format's bytes are the working text's own buffer, without a copy.
    if (format != kFormatUtf8 && lending.IsEmpty())
        return EncodeWorkingText(std::move(taken), format);
    FileTextEncoder encoder(format, form, lending);
    encoder.Encode(taken.data.get(), taken.size, true);
    return encoder.TakeBytes();
}

} // namespace velto
