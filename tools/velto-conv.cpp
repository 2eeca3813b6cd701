// velto-conv: detects and converts Japanese text files the way the editor loads and
// saves them (scan and classification, decoding to working text, encoding).
#include "ConvFiles.h"
#include "ProcessSetup.h"
#include "codec/Conversion.h"
#include "codec/TextFormat.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace velto::conv {
namespace {

// The editor's messages 10009 and 10003, in UTF-8 for the terminal.
constexpr const char* kNulFoundText = "テキスト中にNULL文字が含まれています！\nこの文字はVeltoで強制的に削除されます。";
constexpr const char* kBadLineBreakText = "不正な改行コードを自動変換します。";

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

constexpr const char* kUsage =
    "Usage: velto-conv [OPTION]... [FILE]\n"
    "   or: velto-conv --detect [--allow-mac] [FILE]...\n"
    "Convert a Japanese text file between the Windows (Shift_JIS, CR LF), Unix\n"
    "(EUC-JP, LF), Network (ISO-2022-JP, CR LF) and Mac (Shift_JIS, CR) formats,\n"
    "detecting its format as the Velto editor does. With no FILE, or when FILE is -,\n"
    "read standard input.\n"
    "\n"
    "  -t, --to FORMAT    write FORMAT: windows, unix, network or mac\n"
    "                     (default: the detected format)\n"
    "  -o, --output OUT   write to OUT instead of standard output; OUT is replaced\n"
    "                     only once the new file is complete\n"
    "  -m, --allow-mac    let detection choose the Mac format (otherwise a file with\n"
    "                     CR line breaks is taken as Windows, with a warning)\n"
    "  -d, --detect       print each FILE's detected format and warnings; convert nothing\n"
    "  -h, --help         show this help and exit\n"
    "  -V, --version      show the version and exit\n"
    "\n"
    "Warnings about NUL bytes and unexpected line breaks go to standard error; the\n"
    "conversion goes on after them. Exit status: 0 on success, 1 when a file cannot\n"
    "be read or written, 2 on a usage error.\n"
    "\n"
    "OUT is written through a hidden temporary file beside it, which an interrupt\n"
    "(SIGINT, SIGTERM, SIGHUP) removes before the program ends; SIGKILL cannot be\n"
    "caught, and may leave a file named .velto-XXXXXX behind. A FIFO or a device\n"
    "named as OUT is written into, never replaced.\n";

struct Options {
    std::optional<TextFormat> to;
    std::string output = "-";
    bool outputGiven = false;
    bool allowMac = false;
    bool detect = false;
    bool help = false;
    bool version = false;
    std::vector<std::string> files;
};

std::optional<TextFormat> ParseFormat(const std::string& name) {
    if (name == "windows")
        return kFormatWindows;
    if (name == "unix")
        return kFormatUnix;
    if (name == "network")
        return kFormatNetwork;
    if (name == "mac")
        return kFormatMac;
    return std::nullopt;
}

int UsageError(const std::string& message) {
    std::fprintf(stderr, "velto-conv: %s\nTry 'velto-conv --help' for more information.\n", message.c_str());
    return kExitUsage;
}

// Returns kExitOk, or the exit status of a usage error already reported.
int ParseOptions(int argc, char** argv, Options& options) {
    bool onlyFiles = false;
    for (int k = 1; k < argc; ++k) {
        std::string arg = argv[k];
        if (onlyFiles || arg == "-" || arg.empty() || arg[0] != '-') {
            options.files.push_back(arg);
            continue;
        }
        if (arg == "--") {
            onlyFiles = true;
            continue;
        }
        std::optional<std::string> inlineValue;
        if (arg.rfind("--", 0) == 0) {
            if (const auto eq = arg.find('='); eq != std::string::npos) {
                inlineValue = arg.substr(eq + 1);
                arg.resize(eq);
            }
        } else if (arg.size() > 2) { // -tunix, -oOUT
            inlineValue = arg.substr(2);
            arg.resize(2);
        }
        auto value = [&](std::string& into) {
            if (inlineValue) {
                into = *inlineValue;
                return true;
            }
            if (k + 1 >= argc)
                return false;
            into = argv[++k];
            return true;
        };
        const bool takesValue = arg == "-t" || arg == "--to" || arg == "-o" || arg == "--output";
        if (inlineValue && !takesValue)
            return UsageError("option '" + arg + "' takes no value");
        if (arg == "-t" || arg == "--to") {
            std::string name;
            if (!value(name))
                return UsageError("option '" + arg + "' needs a format");
            options.to = ParseFormat(name);
            if (!options.to)
                return UsageError("unknown format '" + name + "' (windows, unix, network or mac)");
        } else if (arg == "-o" || arg == "--output") {
            if (!value(options.output) || options.output.empty())
                return UsageError("option '" + arg + "' needs a file name");
            options.outputGiven = true;
        } else if (arg == "-m" || arg == "--allow-mac") {
            options.allowMac = true;
        } else if (arg == "-d" || arg == "--detect") {
            options.detect = true;
        } else if (arg == "-h" || arg == "--help") {
            options.help = true;
        } else if (arg == "-V" || arg == "--version") {
            options.version = true;
        } else {
            return UsageError("unknown option '" + arg + "'");
        }
    }
    if (options.files.empty())
        options.files.push_back("-");
    if (options.detect && (options.outputGiven || options.to))
        return UsageError("--detect converts nothing: it takes no --to or --output");
    if (!options.detect && options.files.size() > 1)
        return UsageError("one input file at a time (use --detect for several)");
    return kExitOk;
}

std::string DisplayName(const std::string& path) { return path == "-" ? "(standard input)" : path; }

void Warn(const std::string& path, const Classification& c) {
    if (c.warnNul)
        std::fprintf(stderr, "velto-conv: %s: %s\n", DisplayName(path).c_str(), kNulFoundText);
    if (c.warnLineBreak)
        std::fprintf(stderr, "velto-conv: %s: %s\n", DisplayName(path).c_str(), kBadLineBreakText);
}

bool Read(const std::string& path, InputBytes& file) {
    std::string error;
    if (ReadAll(path, file, error))
        return true;
    std::fprintf(stderr, "velto-conv: cannot read %s: %s\n", DisplayName(path).c_str(), error.c_str());
    return false;
}

int Detect(const Options& options) {
    int status = kExitOk;
    for (const std::string& path : options.files) {
        InputBytes file;
        if (!Read(path, file)) {
            status = kExitFailure;
            continue;
        }
        const Classification c = DetectTextFormat(file.data(), file.size(), options.allowMac);
        Warn(path, c);
        if (options.files.size() > 1)
            std::printf("%s: %s\n", path.c_str(), FormatLabel(c.format));
        else
            std::printf("%s\n", FormatLabel(c.format));
    }
    if (std::fflush(stdout) != 0) {
        std::fprintf(stderr, "velto-conv: cannot write standard output: %s\n", std::strerror(errno));
        return kExitFailure;
    }
    return status;
}

int Convert(const Options& options) {
    const std::string& path = options.files.front();
    InputBytes file;
    if (!Read(path, file))
        return kExitFailure;
    const Classification c = DetectTextFormat(file.data(), file.size(), options.allowMac);
    Warn(path, c);
    // The editor's load and save, with the same buffers, sizing and converters.
    ByteBuffer text = DecodeFileBytes(file.data(), file.size(), c.format);
    file = InputBytes();
    const TextFormat target = options.to.value_or(c.format);
    // As in the editor's save, the Windows format is the working text unchanged.
    ByteBuffer encoded;
    if (target != kFormatWindows) {
        encoded = EncodeWorkingText(text.data.get(), text.size, target);
        text = ByteBuffer();
    }
    const ByteBuffer& out = target == kFormatWindows ? text : encoded;
    std::string error;
    if (!WriteAll(options.output, out.data.get(), out.size, error)) {
        std::fprintf(stderr, "velto-conv: cannot write %s: %s\n",
                     options.output == "-" ? "standard output" : options.output.c_str(), error.c_str());
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace
} // namespace velto::conv

int main(int argc, char** argv) {
    using namespace velto::conv;
    PrepareProcess(argc, argv);
    Options options;
    if (const int status = ParseOptions(argc, argv, options); status != kExitOk)
        return status;
    if (options.help) {
        std::fputs(kUsage, stdout);
        return std::fflush(stdout) == 0 ? kExitOk : kExitFailure;
    }
    if (options.version) {
        std::printf("velto-conv %s\n", VELTO_VERSION);
        return std::fflush(stdout) == 0 ? kExitOk : kExitFailure;
    }
    try {
        return options.detect ? Detect(options) : Convert(options);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "velto-conv: not enough memory\n");
        return kExitFailure;
    }
}
