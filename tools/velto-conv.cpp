// velto-conv: detects and converts Japanese text files the way the editor loads and
// saves them (scan and classification, decoding to working text, encoding).
#include "ConsoleText.h"
#include "ConvFiles.h"
#include "ConvText.h"
#include "InPlace.h"
#include "ProcessSetup.h"
#include "codec/Conversion.h"
#include "codec/LineBreakCount.h"
#include "codec/TextFormat.h"
#include "res/BuildInfo.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace velto::conv {
namespace {

// The exit statuses promised at the end of kUsage: the numbers and that text must change together.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// PrepareProcess has no part in this text; main prints it followed by SystemHelp, and the blank
// line at its end keeps that paragraph apart.
constexpr const char* kUsage =
    "Usage: velto-conv [OPTION]... [FILE]\n"
    "   or: velto-conv --in-place [OPTION]... FILE...\n"
    "   or: velto-conv --detect [--allow-mac] [--verbose] [FILE]...\n"
    "Convert a Japanese text file between the Windows (Shift_JIS, CR LF), Unix\n"
    "(EUC-JP, LF), Network (ISO-2022-JP, CR LF), Mac (Shift_JIS, CR) and UTF-8\n"
    "formats, detecting its format as the Velto editor does: a file that starts with\n"
    "the byte-order mark, or is valid UTF-8 with a character beyond ASCII, is UTF-8\n"
    "(its line break and mark kept). With no FILE, or when FILE is -, read standard\n"
    "input.\n"
    "\n"
    "  -t, --to FORMAT    write FORMAT: windows, unix, network, mac or utf-8\n"
    "                     (UTF-8 with LF line breaks; default: the detected format)\n"
    "  -f, --from utf-8   read the input as UTF-8 whatever detection says\n"
    "                     (default --to: windows); input that is not valid UTF-8 is\n"
    "                     refused (exit status 1, nothing written)\n"
    "  -o, --output OUT   write to OUT instead of standard output; OUT is replaced\n"
    "                     only once the new file is complete\n"
    "  -i, --in-place     replace each FILE by its conversion, the same safe way as\n"
    "                     OUT, on all cores; a file that fails is reported and the\n"
    "                     rest go on; an interrupt lets the files under way finish\n"
    "      --keep-time    with --in-place, keep each file's modification time\n"
    "  -s, --strict       refuse (exit status 1, nothing written) when a character\n"
    "                     would become the geta mark (〓) instead of warning\n"
    "  -m, --allow-mac    let detection choose the Mac format (otherwise a file with\n"
    "                     CR line breaks is taken as Windows, with a warning)\n"
    "  -d, --detect       print each FILE's detected format and warnings; convert nothing\n"
    "  -v, --verbose      with --detect, also count each kind of line break\n"
    "  -h, --help         show this help and exit\n"
    "  -V, --version      show the version and exit\n"
    "\n"
    "Warnings about NUL bytes, unexpected line breaks and characters that become\n"
    "the geta mark (JIS X 0212 and characters cut short when reading; IBM\n"
    "extensions, user-defined characters and lead bytes without a second byte when\n"
    "writing unix or network; what Shift_JIS cannot hold when writing UTF-8 text to\n"
    "the other formats) go to standard error; the conversion goes on after them\n"
    "unless --strict is given. UTF-8 converted to UTF-8 keeps every character. Exit\n"
    "status: 0 on success, 1 when a file cannot be read or written, is not UTF-8\n"
    "for --from utf-8, or --strict refused it, 2 on a usage error.\n"
    "\n";

// What the command line asked for, filled by ParseOptions and only read afterwards. toGiven and
// outputGiven tell an option that was typed from its default, which the values alone cannot: "-o
// -" gives output the value it already has, yet --detect and --in-place must still refuse it.
struct Options {
    ConvertRequest request;
    bool toGiven = false;
    std::string output = "-";
    bool outputGiven = false;
    bool inPlace = false;
    bool keepTime = false;
    bool verbose = false;
    bool detect = false;
    bool help = false;
    bool version = false;
    std::vector<std::string> files;
};

bool IsUtf8Name(const std::string& name) { return name == "utf-8" || name == "utf8"; }

// Gives nullopt for utf-8 as well as for an unknown name, so the caller has to ask IsUtf8Name too
// before it calls a name unknown.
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

// Returns the status instead of exiting, so that ParseOptions can report and leave in one
// statement.
int UsageError(const std::string& message) {
    PrintText(stderr, "velto-conv: %s\nTry 'velto-conv --help' for more information.\n", message.c_str());
    return kExitUsage;
}

// Returns kExitOk, or the exit status of a usage error already reported.
int ParseOptions(int argc, char** argv, Options& options) {
    // Set by "--", after which an argument such as -x is a file name and not an option.
    bool onlyFiles = false;
    for (int k = 1; k < argc; ++k) {
        std::string arg = argv[k];
        // A lone "-" stands for standard input and an empty argument counts as a file name, so
        // both go to files. Files and options may be mixed in any order.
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
            // "--to=unix" becomes the option "--to" with the value "unix". Only the first =
            // divides, so "--output=a=b" writes to a file named a=b.
            if (const auto eq = arg.find('='); eq != std::string::npos) {
                inlineValue = arg.substr(eq + 1);
                arg.resize(eq);
            }
        } else if (arg.size() > 2) { // -tunix, -oOUT
            // Everything after the letter is the value, so short options cannot be joined: "-mi"
            // becomes "-m" with the value "i" and is refused below, since -m takes none.
            inlineValue = arg.substr(2);
            arg.resize(2);
        }
        // Takes the value written with the option if there is one, even an empty one, and
        // otherwise the next argument, moving k past it so that the loop does not read it again.
        // That argument is taken whatever it looks like: "-o -i" names a file -i. False means the
        // command line ended first.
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
        const bool takesValue =
            arg == "-t" || arg == "--to" || arg == "-o" || arg == "--output" || arg == "-f" || arg == "--from";
        // Comes before the chain of options, which does not look at inlineValue for a flag:
        // without this test "--strict=1" would pass as --strict.
        if (inlineValue && !takesValue)
            return UsageError("option '" + arg + "' takes no value");
        if (arg == "-t" || arg == "--to") {
            std::string name;
            if (!value(name))
                return UsageError("option '" + arg + "' needs a format");
            options.toGiven = true;
            // Both fields are set at each --to, so the last one wins: "-t utf-8 -t unix" ends with
            // toUtf8 false. For utf-8 the field to stays empty and toUtf8 alone carries the
            // choice, which is why the test below needs both to fail.
            options.request.toUtf8 = IsUtf8Name(name);
            options.request.to = ParseFormat(name);
            if (!options.request.to && !options.request.toUtf8)
                return UsageError("unknown format '" + name + "' (windows, unix, network, mac or utf-8)");
        } else if (arg == "-f" || arg == "--from") {
            std::string name;
            if (!value(name))
                return UsageError("option '" + arg + "' needs a format");
            if (!IsUtf8Name(name))
                return UsageError("--from takes only utf-8 (the other formats are detected)");
            options.request.fromUtf8 = true;
        } else if (arg == "-o" || arg == "--output") {
            // An empty name, as in "--output=", is refused like a missing one.
            if (!value(options.output) || options.output.empty())
                return UsageError("option '" + arg + "' needs a file name");
            options.outputGiven = true;
        } else if (arg == "-m" || arg == "--allow-mac") {
            options.request.allowMac = true;
        } else if (arg == "-i" || arg == "--in-place") {
            options.inPlace = true;
        } else if (arg == "--keep-time") {
            options.keepTime = true;
        } else if (arg == "-s" || arg == "--strict") {
            options.request.strict = true;
        } else if (arg == "-v" || arg == "--verbose") {
            options.verbose = true;
        } else if (arg == "-d" || arg == "--detect") {
            options.detect = true;
        } else if (arg == "-h" || arg == "--help") {
            // Only noted here: main acts on it once the whole command line has passed, so "--help
            // --in-place" without a FILE is still a usage error.
            options.help = true;
        } else if (arg == "-V" || arg == "--version") {
            options.version = true;
        } else {
            return UsageError("unknown option '" + arg + "'");
        }
    }
    // Asks toGiven and not whether to is empty, because "--to utf-8" leaves it empty too and must
    // not be turned into Windows. Done after the loop, so the order of --from and --to does not
    // matter.
    if (options.request.fromUtf8 && !options.toGiven)
        options.request.to = kFormatWindows;
    // Leaves before the checks below, since here several files are normal and an empty list is an
    // error rather than a wish for standard input.
    if (options.inPlace) {
        if (options.files.empty())
            return UsageError("--in-place needs at least one FILE");
        if (options.outputGiven || options.detect)
            return UsageError("--in-place takes no --output or --detect");
        if (std::find(options.files.begin(), options.files.end(), "-") != options.files.end())
            return UsageError("--in-place cannot replace standard input");
        return kExitOk;
    }
    if (options.keepTime)
        return UsageError("--keep-time goes with --in-place");
    if (options.verbose && !options.detect)
        return UsageError("--verbose goes with --detect");
    // From here on files has at least one entry, which Convert relies on when it takes the front
    // one.
    if (options.files.empty())
        options.files.push_back("-");
    if (options.detect &&
        (options.outputGiven || options.toGiven || options.request.fromUtf8 || options.request.strict))
        return UsageError("--detect converts nothing: it takes no --to, --from, --strict or --output");
    // Convert reads only the first file, so further ones are refused rather than silently dropped.
    if (!options.detect && options.files.size() > 1)
        return UsageError("one input file at a time (use --in-place or --detect for several)");
    return kExitOk;
}

// For messages only: the result lines of Detect print the path as it was given, so standard input
// shows there as "-".
std::string DisplayName(const std::string& path) { return path == "-" ? "(standard input)" : path; }

// Reports the failure itself; the caller only decides whether to stop, as Convert does, or to go
// on with the next file, as Detect does.
bool Read(const std::string& path, InputBytes& file) {
    std::string error;
    if (ReadAll(path, file, error))
        return true;
    PrintText(stderr, "velto-conv: cannot read %s: %s\n", DisplayName(path).c_str(), error.c_str());
    return false;
}

// A file that fails sets the status and loses its result line, but the files after it are still
// examined. One failure is enough for exit status 1, and later successes do not clear it.
int Detect(const Options& options) {
    int status = kExitOk;
    for (const std::string& path : options.files) {
        InputBytes file;
        if (!Read(path, file)) {
            status = kExitFailure;
            continue;
        }
        Notes notes{DisplayName(path), {}};
        const Classification c = DetectWithNotes(file.data(), file.size(), options.request.allowMac, notes);
        // Asked after detection has read the bytes, because the mapping may be cut short during
        // that very read. Detection may then have seen zeros in place of the text, so its label is
        // dropped and only the notes are printed.
        if (file.mapping.CutShort()) {
            notes.Add(kCutShortText);
            PutText(stderr, notes.text);
            status = kExitFailure;
            continue;
        }
        PutText(stderr, notes.text);
        std::string line = FormatLabel(c.format, c.utf8);
        if (options.verbose) {
            const LineBreakCounts breaks = CountLineBreaks(file.data(), file.size());
            line += " CRLF=" + std::to_string(breaks.crlf) + " LF=" + std::to_string(breaks.lf) +
                    " CR=" + std::to_string(breaks.cr);
        }
        // The name goes in front when several files were given, counting those that failed; a
        // single file prints its label alone.
        if (options.files.size() > 1)
            PrintText(stdout, "%s: %s\n", path.c_str(), line.c_str());
        else
            PrintText(stdout, "%s\n", line.c_str());
    }
    // Standard output may be buffered, so a full disk can show only at this flush. It has to be
    // checked before status is returned, or lost results could end with exit status 0.
    if (std::fflush(stdout) != 0) {
        PrintText(stderr, "velto-conv: cannot write standard output: %s\n", std::strerror(errno));
        return kExitFailure;
    }
    return status;
}

// Hands ConvertText the output step as a callback, so that the reading, the conversion and the
// writing meet in one call. Of these only WriteOutput is given error, so text in it comes from the
// writing; it is printed after the notes.
int Convert(const Options& options) {
    const std::string& path = options.files.front();
    InputBytes file;
    if (!Read(path, file))
        return kExitFailure;
    Notes notes{DisplayName(path), {}};
    std::string error;
    const bool converted = ConvertText(
        options.request, file,
        [&](const fileio::ContentWriter& write) { return WriteOutput(options.output, write, error); }, notes);
    PutText(stderr, notes.text);
    if (!error.empty())
        PrintText(stderr, "velto-conv: cannot write %s: %s\n",
                  options.output == "-" ? "standard output" : options.output.c_str(), error.c_str());
    return converted ? kExitOk : kExitFailure;
}

// The int receives the number of the signal that interrupted the run, or 0 if there was none; on
// Windows it is 0 at the end of each run.
int InPlace(const Options& options) {
    int interrupted = 0;
    const bool ok = ConvertInPlace(options.request, options.files, options.keepTime, &interrupted);
    if (interrupted != 0) {
        // Raised again under the default action, so that the parent process sees a program ended
        // by the signal and not an ordinary exit status. This waits until ConvertInPlace has
        // returned, as ending earlier would cut off its work.
        std::signal(interrupted, SIG_DFL);
        std::raise(interrupted);
    }
    return ok ? kExitOk : kExitFailure;
}

} // namespace
} // namespace velto::conv

int main(int argc, char** argv) {
    using namespace velto::conv;
    // Has to come before ParseOptions: on Windows it replaces argc and argv with the UTF-8 command
    // line, wildcards expanded, and the file names stored in options come from there.
    PrepareProcess(argc, argv);
    Options options;
    if (const int status = ParseOptions(argc, argv, options); status != kExitOk)
        return status;
    // Tested before version, so --help wins when both are given. The flush decides the exit
    // status, since help that could not be written is a failure.
    if (options.help) {
        PutText(stdout, std::string(kUsage) + SystemHelp());
        return std::fflush(stdout) == 0 ? kExitOk : kExitFailure;
    }
    if (options.version) {
        PrintText(stdout, "velto-conv %s\n", VELTO_VERSION);
        return std::fflush(stdout) == 0 ? kExitOk : kExitFailure;
    }
    try {
        if (options.inPlace)
            return InPlace(options);
        // By now ParseOptions has refused --in-place together with --detect, so at most one of the
        // two is set, and neither means a plain conversion.
        return options.detect ? Detect(options) : Convert(options);
    } catch (const std::bad_alloc&) {
        std::fputs("velto-conv: not enough memory\n", stderr); // nothing more to allocate
        return kExitFailure;
    }
}
