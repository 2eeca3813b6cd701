// ScanKanjiCode against its rules, on an exactly sized NUL-terminated copy.
#include "KernelsInUse.h"
#include "codec/Scan.h"
#include "codec/reference/Reference.h"

#include <cstdlib>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(size);
    std::unique_ptr<unsigned char[]> src(new unsigned char[size + 1]);
    std::memcpy(src.get(), data, size);
    src[size] = 0;
    // These start at -1 like the ruled values, so a result that only one of the two scans sets
    // shows up as a difference.
    auto kanji = static_cast<velto::KanjiCode>(-1);
    auto lineBreak = static_cast<velto::LineBreak>(-1);
    int ruledKanji = -1, ruledBreak = -1;
    const int flags = velto::ScanKanjiCode(src.get(), n, kanji, lineBreak);
    const int ruled = velto::reference::Scan(src.get(), n, ruledKanji, ruledBreak);
    // The mask allows flags of 0 or 2 only, even where both scans agree on another value.
    if (flags != ruled || kanji != ruledKanji || lineBreak != ruledBreak || (flags & ~2) != 0)
        std::abort();
    return 0;
}
