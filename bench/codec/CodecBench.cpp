// Throughput of ScanKanjiCode and each converter on the corpus files, in bytes of
// input per second. The encoders read the working text decoded from the Shift_JIS
// form, as the editor's save does. The UTF-8 file road (the bridge, as the editor's
// load and save and velto-conv take it) runs beside iconv(3) converting the same bytes
// between UTF-8 and CP932.
#include "bridge/FileText.h"
#include "codec/Conversion.h"
#include "codec/Decode.h"
#include "codec/Encode.h"
#include "codec/Scan.h"
#include "codec/TextFormat.h"

#include <benchmark/benchmark.h>
#include <iconv.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace {

using namespace velto;

// An unset and an empty VELTO_CORPUS both give the fallback directory.
std::string CorpusDir() {
    const char* dir = std::getenv("VELTO_CORPUS");
    return dir && *dir ? dir : "/tmp/velto-corpus";
}

// File bytes followed by a NUL, loaded once per name.
const std::string& File(const std::string& name) {
    // A std::map does not move its entries when others are added, so a reference returned for one
    // name stays valid while later names are loaded.
    static std::map<std::string, std::string> files;
    auto it = files.find(name);
    if (it == files.end()) {
        std::ifstream in(CorpusDir() + "/" + name, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "missing corpus file %s/%s (run bench/codec/run.sh)\n", CorpusDir().c_str(),
                         name.c_str());
            // A missing file ends the whole run with status 1, the benchmarks still to come
            // included.
            std::exit(1);
        }
        it = files.emplace(name, std::string(std::istreambuf_iterator<char>(in), {})).first;
    }
    return it->second;
}

// c_str() guarantees a NUL after the last byte. Callers pass size(), which leaves that NUL out of
// the length.
const unsigned char* Bytes(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.c_str()); }

// Decodes as kFormatWindows whatever the name says, so the name must be that of a Shift_JIS file
// with CR LF. Callers ask for the text before their timing loop, which keeps the first, uncached
// decode out of the figures.
const std::string& WorkingText(const std::string& name) {
    static std::map<std::string, std::string> texts;
    auto it = texts.find(name);
    if (it == texts.end()) {
        const std::string& file = File(name);
        const ByteBuffer text = DecodeFileBytes(Bytes(file), static_cast<std::ptrdiff_t>(file.size()), kFormatWindows);
        it = texts
                 .emplace(name,
                          std::string(reinterpret_cast<const char*>(text.data.get()), static_cast<size_t>(text.size)))
                 .first;
    }
    return it->second;
}

void Scan(benchmark::State& state, const char* name) {
    const std::string& file = File(name);
    for (auto _ : state) {
        KanjiCode kanji;
        LineBreak lineBreak;
        benchmark::DoNotOptimize(
            ScanKanjiCode(Bytes(file), static_cast<std::ptrdiff_t>(file.size()), kanji, lineBreak));
        // Both results go into one value that the optimizer must keep, so the work of finding
        // either cannot be dropped.
        benchmark::DoNotOptimize(static_cast<int>(kanji) + static_cast<int>(lineBreak));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}

// Runs one converter over the same source again and again into a single buffer, so that neither
// allocating nor freeing the output is timed. Convert is called with source, destination, source
// length and capacity, in that order.
template <class Convert>
void RunConverter(benchmark::State& state, const std::string& src, std::ptrdiff_t capacity, Convert convert) {
    ByteBuffer out = AllocateBuffer(capacity);
    std::memset(out.data.get(), 0, static_cast<size_t>(capacity)); // fault the pages in outside the timing
    for (auto _ : state)
        benchmark::DoNotOptimize(
            convert(Bytes(src), out.data.get(), static_cast<std::ptrdiff_t>(src.size()), capacity));
    // Input bytes are counted, not output bytes, so that converters whose output grows differently
    // can be compared: 10 iterations over 1,000,000 bytes count as 10,000,000.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * src.size()));
}

void Decode(benchmark::State& state, const char* name, TextFormat format) {
    const std::string& file = File(name);
    RunConverter(state, file, OutputCapacity(static_cast<std::ptrdiff_t>(file.size())),
                 [format](const unsigned char* s, unsigned char* d, std::ptrdiff_t n, std::ptrdiff_t c) {
                     return DecodeToWorkingText(format, s, d, n, c);
                 });
}

void Encode(benchmark::State& state, const char* name, TextFormat format) {
    const std::string& text = WorkingText(name);
    const auto target = static_cast<TextFormat>(format);
    // The capacity depends on the target format as well as on the length, unlike the one Decode
    // asks for.
    RunConverter(state, text, EncodeCapacity(static_cast<std::ptrdiff_t>(text.size()), target),
                 [format](const unsigned char* s, unsigned char* d, std::ptrdiff_t n, std::ptrdiff_t c) {
                     return EncodeFromWorkingText(format, s, d, n, c);
                 });
}

// The UTF-8 file's bytes to working text, its characters outside code page 932 lent.
void DecodeUtf8File(benchmark::State& state, const char* name) {
    const std::string& file = File(name);
    const auto n = static_cast<std::ptrdiff_t>(file.size());
    for (auto _ : state) {
        // A new lending and loss count for each iteration, so that no decode finds characters lent
        // by the one before. Their construction and destruction are timed, as is the release of
        // the returned buffer.
        CodeLending lending;
        GetaLoss lost;
        benchmark::DoNotOptimize(DecodeDocumentFile(Bytes(file), n, kFormatUtf8, lending, lost).size);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}

// The working text of a Shift_JIS file to the bytes of a UTF-8 file (no mark, LF).
// The copy of the text that the encoder takes is made outside the timing.
void EncodeUtf8File(benchmark::State& state, const char* name) {
    const std::string& text = WorkingText(name);
    const CodeLending lending;
    for (auto _ : state) {
        // The encoder takes its input by move, so every iteration needs a new copy.
        state.PauseTiming();
        // One byte more than the text, for the NUL that c_str() supplies: a text of 5 bytes
        // allocates 6, copies 6 and then sets size to 5.
        ByteBuffer copy = AllocateBuffer(static_cast<std::ptrdiff_t>(text.size()) + 1);
        std::memcpy(copy.data.get(), text.c_str(), text.size() + 1);
        copy.size = static_cast<std::ptrdiff_t>(text.size());
        state.ResumeTiming();
        benchmark::DoNotOptimize(
            EncodeDocumentText(std::move(copy), kFormatUtf8, Utf8Form{false, false}, lending).size);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// The peer: iconv(3) between the same two encodings, CR LF left as it is.
void Iconv(benchmark::State& state, const char* name, const char* to, const char* from) {
    const std::string& src = File(name);
    const iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        // Only this benchmark is reported as failed; the others still run.
        state.SkipWithError("iconv_open failed");
        return;
    }
    std::string out(src.size() * 2 + 16, '\0');
    for (auto _ : state) {
        // A call with null arguments puts the descriptor back in its initial state, so that one
        // descriptor serves all iterations.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        // iconv advances both pointers and counts both sizes down, so all four are set again
        // before each conversion. Its signature asks for a non-const pointer, though the input is
        // not written to.
        char* in = const_cast<char*>(src.data());
        std::size_t left = src.size();
        char* dst = out.data();
        std::size_t room = out.size();
        iconv(cd, &in, &left, &dst, &room);
        benchmark::DoNotOptimize(room);
    }
    iconv_close(cd);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * src.size()));
}

// Registers one benchmark for each of three sizes. `macro` is joined to the size prefix as a
// string literal, so it must be a literal itself. __VA_OPT__ drops the comma when no further
// arguments follow, as for Scan. "euc-lf.txt", Decode, DecodeEuc, kFormatUnix gives, for the first
// size, DecodeEuc_1m on ja-1m.euc-lf.txt.
#define VELTO_SIZES(macro, what, name, ...)                                                                            \
    BENCHMARK_CAPTURE(what, name##_1m, "ja-1m." macro __VA_OPT__(, ) __VA_ARGS__)->Unit(benchmark::kMillisecond);      \
    BENCHMARK_CAPTURE(what, name##_10m, "ja-10m." macro __VA_OPT__(, ) __VA_ARGS__)->Unit(benchmark::kMillisecond);    \
    BENCHMARK_CAPTURE(what, name##_100m, "ja-100m." macro __VA_OPT__(, ) __VA_ARGS__)->Unit(benchmark::kMillisecond);

// For Decode the file and the format must agree, since the format given here goes straight to the
// converter and nothing detects it.
VELTO_SIZES("sjis-crlf.txt", Scan, ScanKanjiCode_sjis)
VELTO_SIZES("euc-lf.txt", Scan, ScanKanjiCode_euc)
VELTO_SIZES("jis-crlf.txt", Scan, ScanKanjiCode_jis)
VELTO_SIZES("sjis-crlf.txt", Decode, DecodeSjis_crlf, kFormatWindows)
VELTO_SIZES("sjis-cr.txt", Decode, DecodeSjis_cr, kFormatMac)
VELTO_SIZES("euc-lf.txt", Decode, DecodeEuc, kFormatUnix)
VELTO_SIZES("jis-crlf.txt", Decode, DecodeJis, kFormatNetwork)
VELTO_SIZES("sjis-crlf.txt", Encode, EncodeCr, kFormatMac)
VELTO_SIZES("sjis-crlf.txt", Encode, EncodeEuc, kFormatUnix)
VELTO_SIZES("sjis-crlf.txt", Encode, EncodeJis, kFormatNetwork)
BENCHMARK_CAPTURE(Decode, DecodeEuc_hwkana_10m, "hwkana-10m.euc-lf.txt", kFormatUnix)->Unit(benchmark::kMillisecond);
// The encoders name the Shift_JIS file even for EUC and JIS output, because WorkingText decodes
// its source as kFormatWindows.
BENCHMARK_CAPTURE(Encode, EncodeEuc_hwkana_10m, "hwkana-10m.sjis-crlf.txt", kFormatUnix)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Encode, EncodeJis_hwkana_10m, "hwkana-10m.sjis-crlf.txt", kFormatNetwork)
    ->Unit(benchmark::kMillisecond);
// Each bridge benchmark is followed by Iconv in the same direction on the same corpus file.
VELTO_SIZES("utf8-lf.txt", DecodeUtf8File, DecodeDocumentFile_utf8)
VELTO_SIZES("utf8-lf.txt", Iconv, Iconv_utf8_to_cp932, "CP932", "UTF-8")
VELTO_SIZES("sjis-crlf.txt", EncodeUtf8File, EncodeDocumentText_utf8)
VELTO_SIZES("sjis-crlf.txt", Iconv, Iconv_cp932_to_utf8, "UTF-8", "CP932")
BENCHMARK_CAPTURE(Decode, DecodeSjis_ascii_10m, "ascii-10m.lf.txt", kFormatWindows)->Unit(benchmark::kMillisecond);

} // namespace

// Registering a benchmark loads nothing. A corpus file is read when the first benchmark that names
// it runs, so a filtered run needs only its own files.
BENCHMARK_MAIN();
