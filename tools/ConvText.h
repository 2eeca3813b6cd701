#pragma once
// One file's bytes converted as the editor loads and saves them, with the warnings
// that the user must hear: NUL bytes, line breaks, UTF-8, and characters that become
// the geta mark.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "ConvFiles.h"
#include "codec/Conversion.h"
#include "codec/TextFormat.h"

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

// Converts the file's bytes into `out`, releasing them once decoded to keep the peak
// low. Returns false, out empty, when the request is strict and a character would be
// lost, or when the file was cut short while it was read.
bool ConvertText(const ConvertRequest& request, InputBytes& file, ByteBuffer& out, Notes& notes);

// The warnings of a file's detection (NUL bytes, line breaks, UTF-8), for --detect.
Classification DetectWithNotes(const unsigned char* data, std::ptrdiff_t n, bool allowMac, Notes& notes);

} // namespace velto::conv
