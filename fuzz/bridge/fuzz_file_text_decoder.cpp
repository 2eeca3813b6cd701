// The file's bytes decoded in blocks (their sizes taken from the input) give the
// whole-file decoding: the same working text, lent codes and lost characters.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "../codec/KernelsInUse.h"
#include "bridge/FileText.h"
#include "bridge/FileTextDecoder.h"

// The first two input bytes choose the format and the block sizes; the rest is the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velto;
    // Shorter inputs end here, so that size - 2 below cannot wrap around.
    if (size < 2)
        return 0;
    const auto format = static_cast<TextFormat>(data[0] % 5);
    const unsigned seed = data[1];
    const std::string file(reinterpret_cast<const char*>(data) + 2, size - 2);
    const auto* bytes = reinterpret_cast<const unsigned char*>(file.c_str());
    const auto n = static_cast<std::ptrdiff_t>(file.size());

    CodeLending wholeLending;
    GetaLoss wholeLost;
    const ByteBuffer whole = DecodeDocumentFile(bytes, n, format, wholeLending, wholeLost);

    std::vector<std::ptrdiff_t> blocks;
    for (std::ptrdiff_t at = 0, k = 0; at < n; ++k) {
        // Each size is 1 to 61, so the loop advances every time: seed 10 gives 10, then 20. The
        // cap at n - at makes the sizes add up to n.
        blocks.push_back(std::min<std::ptrdiff_t>(n - at, 1 + (seed * (k + 7)) % 61));
        at += blocks.back();
    }
    CodeLending lending;
    FileTextDecoder decoder(format, lending);
    // Every block is noted before the first one is decoded.
    for (std::ptrdiff_t at = 0; const std::ptrdiff_t block : blocks) {
        decoder.NoteOwnCharacters(bytes + at, block);
        at += block;
    }
    std::string text;
    // Only the final block is passed as the last. An empty file has no blocks, so Decode is not
    // called and the text stays empty.
    for (std::ptrdiff_t at = 0; const std::ptrdiff_t block : blocks) {
        text += decoder.Decode(bytes + at, block, at + block == n);
        at += block;
    }
    if (text != std::string(reinterpret_cast<const char*>(whole.data.get()), static_cast<std::size_t>(whole.size)) ||
        decoder.Lost().count != wholeLost.count || decoder.Lost().firstLine != wholeLost.firstLine ||
        lending.LentCount() != wholeLending.LentCount())
        std::abort();
    // Equal counts could still hide codes lent to different characters.
    for (std::uint16_t code = CodeLending::kFirstCode; code <= CodeLending::kLastCode; ++code)
        if (lending.CharacterOf(code) != wholeLending.CharacterOf(code))
            std::abort();
    return 0;
}
