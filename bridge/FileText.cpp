#include "bridge/FileText.h"

#include <cstring>

#include "bridge/FileTextEncoder.h"
#include "bridge/SjisBridge.h"
#include "codec/SjisLead.h"

namespace velto {

ByteBuffer DecodeDocumentFile(const unsigned char* file, std::ptrdiff_t n, TextFormat format, CodeLending& lending,
                              GetaLoss& lost) {
    if (format != kFormatUtf8)
        return DecodeFileBytes(file, n, format, &lost);
    if (HasUtf8Bom(file, n)) {
        file += 3;
        n -= 3;
    }
    ByteBuffer text = AllocateBuffer(OutputCapacity(n));
    Unholdable unheld;
    text.size = static_cast<std::ptrdiff_t>(
        DecodeUtf8File(file, static_cast<std::size_t>(n), text.data.get(), lending, unheld));
    lost = GetaLoss();
    lost.count = static_cast<std::ptrdiff_t>(unheld.count);
    if (unheld.count > 0)
        lost.firstLine = LineOfOffset(text.data.get(), static_cast<std::ptrdiff_t>(unheld.firstAt));
    return text;
}

GetaLoss CountDocumentLosses(const unsigned char* text, std::ptrdiff_t n, TextFormat format,
                             const CodeLending& lending) {
    FileTextEncoder encoder(format, Utf8Form(), lending);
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
