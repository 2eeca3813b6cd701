#pragma once
// One file's bytes converted as the editor loads and saves them, with the warnings
// that the user must hear: NUL bytes, line breaks, UTF-8, and characters that become
// the geta mark.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ConvFiles.h"
#include "codec/Conversion.h"
#include "codec/TextFormat.h"
#include "fileio/ReplaceFile.h"

namespace velto::conv {

struct ConvertRequest {
    std::optional<TextFormat> to; // the detected format when empty
    bool toUtf8 = false;
    bool fromUtf8 = false;
    bool allowMac = false;
    bool strict = false; // refuse rather than write any character as 〓
};

// The warnings for standard error, each a line "velto-conv: NAME: ...".
struct Notes {
    std::string name;
    std::string text;
    void Add(const std::string& message) { text += "velto-conv: " + name + ": " + message + "\n"; }
};

// Prints every file's notes to standard error in the files' order; true when none failed.
bool ReportInOrder(const std::vector<Notes>& notes, const std::vector<char>& failed);

// What velto-conv says of a file that another program cut short while it was read.
inline constexpr char kCutShortText[] = "the file was cut short while it was read: not converted";

// Where a conversion's bytes go: it runs the writer into its target (the one safe
// replacement, or standard output) and returns whether the target took them all. A
// failure other than the writer's own it reports itself.
using OutputTarget = std::function<bool(const fileio::ContentWriter& write)>;

// The file bytes decoded, encoded and written at a time.
inline constexpr std::ptrdiff_t kConvertBlock = std::ptrdiff_t{1} << 20;

// Converts the file's bytes into `output` a block at a time, reading the input where it
// lies, so that neither the whole working text nor the whole output is held. Returns
// false with nothing written when the request is strict and a character would be lost,
// or when it reads UTF-8 and the bytes are not UTF-8 (the first bad byte's offset,
// counted from 0, and line are in the notes); false with the writer given up when the
// file was cut short while it was read; false when `output` failed.
bool ConvertText(const ConvertRequest& request, const InputBytes& file, const OutputTarget& output, Notes& notes,
                 std::ptrdiff_t blockSize = kConvertBlock);

// ConvertText into a file that `replace` replaces (fileio::ReplaceFile, or a batch's
// Add); a failure of the replacement other than the writer's own is added to the notes
// as "cannot write: REASON".
using Replacer = std::function<bool(const fileio::ContentWriter& write, fileio::ReplaceError& error)>;
bool ConvertAndReplace(const ConvertRequest& request, const InputBytes& file, const Replacer& replace, Notes& notes);

// The warnings of a file's detection (NUL bytes, line breaks, UTF-8), for --detect.
Classification DetectWithNotes(const unsigned char* data, std::ptrdiff_t n, bool allowMac, Notes& notes);

} // namespace velto::conv
