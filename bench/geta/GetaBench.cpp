// Load and save of the corpus's large files as the editor makes them, timed without
// and with the checks that tell the user what would be lost, in the same run:
//   load: read the file, detect its format (the UTF-8 check included), decode (+ the
//         decoders' geta count)
//   save: encode the working text to the Unix or Network format and replace the
//         file (+ the count of the characters those formats cannot hold)
// Best of several runs each, alternating, so both see the same machine. Then a 100 MiB
// UTF-8 file loaded and saved as UTF-8 over the bridge, beside iconv(3) converting the
// same bytes to CP932 and back.
#include "bridge/FileText.h"
#include "codec/Conversion.h"
#include "codec/GetaCount.h"
#include "codec/TextFormat.h"
#include "fileio/ReplaceFile.h"

#include <iconv.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

namespace {

using namespace velto;
using Clock = std::chrono::steady_clock;

std::string Corpus() {
    const char* dir = std::getenv("VELTO_CORPUS");
    return dir && *dir ? dir : "/tmp/velto-corpus";
}

// The whole file in one read, as the editor's load reads it.
std::string ReadFile(const std::string& path) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) {
        std::fprintf(stderr, "missing %s (run bench/codec/run.sh once to build the corpus)\n", path.c_str());
        std::exit(1);
    }
    std::fseek(in, 0, SEEK_END);
    std::string bytes(static_cast<std::size_t>(std::ftell(in)), '\0');
    std::fseek(in, 0, SEEK_SET);
    const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), in);
    std::fclose(in);
    bytes.resize(got);
    return bytes;
}

const unsigned char* U(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.c_str()); }

double Ms(const std::function<void()>& step) {
    const auto t0 = Clock::now();
    step();
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Best time of `runs` of each, run alternately.
void Compare(const char* label, const std::function<void()>& before, const std::function<void()>& after, int runs) {
    double best[2] = {1e300, 1e300};
    for (int k = 0; k < runs; ++k) {
        best[0] = std::min(best[0], Ms(before));
        best[1] = std::min(best[1], Ms(after));
    }
    std::printf("  %-34s %9.1f ms %9.1f ms %+7.1f%%\n", label, best[0], best[1], 100.0 * (best[1] - best[0]) / best[0]);
}

std::ptrdiff_t sink = 0;

void Load(const std::string& path, bool check) {
    const std::string file = ReadFile(path);
    const auto n = static_cast<std::ptrdiff_t>(file.size());
    const Classification c = DetectTextFormat(U(file), n, false);
    GetaLoss lost;
    const ByteBuffer text = DecodeFileBytes(U(file), n, c.format, check ? &lost : nullptr);
    // The detection holds the UTF-8 check itself now, as the editor's load does.
    if (check)
        sink += lost.count;
    sink += text.size;
}

void Save(const std::string& text, TextFormat format, const std::string& out, bool check) {
    if (check)
        sink += CountEncodeLosses(U(text), static_cast<std::ptrdiff_t>(text.size()), format).count;
    const ByteBuffer bytes = EncodeWorkingText(U(text), static_cast<std::ptrdiff_t>(text.size()), format);
    fileio::ReplaceError error;
    if (!fileio::ReplaceFile(out, bytes.data.get(), static_cast<std::size_t>(bytes.size), fileio::SpecialTarget::Refuse,
                             error)) {
        std::fprintf(stderr, "cannot write %s: %s\n", out.c_str(), error.Reason().c_str());
        std::exit(1);
    }
}

// iconv(3) over the whole buffer, as a peer of the bridge's conversion.
std::string Iconv(const char* to, const char* from, const std::string& in) {
    iconv_t cd = iconv_open(to, from);
    std::string out(in.size() * 2 + 16, '\0');
    char* src = const_cast<char*>(in.data());
    std::size_t left = in.size();
    char* dst = out.data();
    std::size_t room = out.size();
    iconv(cd, &src, &left, &dst, &room);
    iconv_close(cd);
    out.resize(out.size() - room);
    return out;
}

void Utf8Figures(const std::string& path, const std::string& out, int runs) {
    const std::string file = ReadFile(path);
    const auto n = static_cast<std::ptrdiff_t>(file.size());
    CodeLending lending;
    ByteBuffer text;
    auto load = [&] {
        const Classification c = DetectTextFormat(U(file), n, false);
        lending.Clear();
        GetaLoss lost;
        text = DecodeDocumentFile(U(file), n, c.format, lending, lost);
        sink += lost.count;
    };
    std::string sjis;
    double best[4] = {1e300, 1e300, 1e300, 1e300};
    for (int k = 0; k < runs; ++k) {
        best[0] = std::min(best[0], Ms(load));
        best[1] = std::min(best[1], Ms([&] { sjis = Iconv("CP932", "UTF-8", file); }));
    }
    const std::string working(reinterpret_cast<const char*>(text.data.get()), static_cast<std::size_t>(text.size));
    for (int k = 0; k < runs; ++k) {
        best[2] = std::min(best[2], Ms([&] {
                               ByteBuffer copy = AllocateBuffer(text.size + 1);
                               std::memcpy(copy.data.get(), working.data(), working.size() + 1);
                               copy.size = text.size;
                               const ByteBuffer bytes =
                                   EncodeDocumentText(std::move(copy), kFormatUtf8, Utf8Form{false, false}, lending);
                               fileio::ReplaceError error;
                               if (!fileio::ReplaceFile(out, bytes.data.get(), static_cast<std::size_t>(bytes.size),
                                                        fileio::SpecialTarget::Refuse, error))
                                   std::exit(1);
                           }));
        best[3] =
            std::min(best[3], Ms([&] { sink += static_cast<std::ptrdiff_t>(Iconv("UTF-8", "CP932", sjis).size()); }));
    }
    std::printf("  %-34s %9.1f ms  (iconv UTF-8 -> CP932: %.1f ms)\n", "load UTF-8 over the bridge", best[0], best[1]);
    std::printf("  %-34s %9.1f ms  (iconv CP932 -> UTF-8: %.1f ms, no write)\n", "save as UTF-8 and replace", best[2],
                best[3]);
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
    const std::string out = argc > 2 ? argv[2] : "/tmp/velto-geta-bench.out";
    const std::string dir = Corpus();
    std::printf("  %-34s %12s %12s %8s\n", "100 MiB corpus file", "without", "with checks", "change");
    for (const char* name : {"ja-100m.sjis-crlf.txt", "ja-100m.euc-lf.txt", "ja-100m.jis-crlf.txt"}) {
        const std::string path = dir + "/" + name;
        Compare((std::string("load ") + name).c_str(), [&] { Load(path, false); }, [&] { Load(path, true); }, runs);
    }
    const std::string sjis = ReadFile(dir + "/ja-100m.sjis-crlf.txt");
    const ByteBuffer working = DecodeFileBytes(U(sjis), static_cast<std::ptrdiff_t>(sjis.size()), kFormatWindows);
    const std::string text(reinterpret_cast<const char*>(working.data.get()), static_cast<std::size_t>(working.size));
    for (const TextFormat format : {kFormatUnix, kFormatNetwork}) {
        const std::string label = std::string("save as ") + FormatLabel(static_cast<TextFormat>(format));
        Compare(
            label.c_str(), [&] { Save(text, format, out, false); }, [&] { Save(text, format, out, true); }, runs);
    }
    // The count alone, on the same working text.
    double best = 1e300;
    GetaLoss lost;
    for (int k = 0; k < runs; ++k)
        best = std::min(best, Ms([&] {
                            lost = CountEncodeLosses(U(text), static_cast<std::ptrdiff_t>(text.size()), kFormatUnix);
                        }));
    std::printf("  the count alone: %.1f ms for %zu bytes (%.1f GB/s); %td characters lost in this text\n", best,
                text.size(), text.size() / best / 1e6, lost.count);
    const std::string utf8 = dir + "/ja-100m.utf8-lf.txt";
    if (std::FILE* probe = std::fopen(utf8.c_str(), "rb")) {
        std::fclose(probe);
        Utf8Figures(utf8, out, runs);
    }
    std::remove(out.c_str());
    return sink == 42 ? 1 : 0;
}
