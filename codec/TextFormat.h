#pragma once
// The file formats and how a file's bytes map onto one of them.
#include <cstddef>
#include <cstdint>

namespace velto {

// Numbered as stored and shown: these values are also the document's m_nTextFormat.
enum TextFormat : int {
    kFormatWindows = 0, // Shift_JIS, CR LF
    kFormatUnix = 1, // EUC-JP, LF
    kFormatNetwork = 2, // ISO-2022-JP, CR LF
    kFormatMac = 3, // Shift_JIS, CR
    kFormatUtf8 = 4, // UTF-8 with the file's own line break and byte-order mark (Utf8Form)
};

// What a UTF-8 file keeps of its own beside its characters. A new document gets the
// platform's line break and no mark.
struct Utf8Form {
    bool crLf = kNativeCrLf;
    bool bom = false;
#if defined(_WIN32)
    static constexpr bool kNativeCrLf = true;
#else
    static constexpr bool kNativeCrLf = false;
#endif
};
inline bool operator==(Utf8Form a, Utf8Form b) { return a.crLf == b.crLf && a.bom == b.bom; }

inline constexpr unsigned char kUtf8Bom[] = {0xEF, 0xBB, 0xBF};

// Kanji code and line break as reported by ScanKanjiCode.
enum KanjiCode : int { kKanjiNone = 0, kKanjiJis = 1, kKanjiSjis = 2, kKanjiEuc = 3 };
enum LineBreak : int { kBreakNone = 0, kBreakLf = 1, kBreakCr = 2, kBreakCrLf = 3 };

// Flag bit of ScanKanjiCode's result: a NUL byte occurs in the data.
inline constexpr std::uint8_t kScanHasNul = 2;

// The texts of those two warnings, in UTF-8: the editor's string table shows them
// under IDS_NUL_FOUND and IDS_BAD_LINE_BREAK, velto-conv prints them.
inline constexpr char kNulFoundText[] =
    "テキスト中にNULL文字が含まれています！\nこの文字はVeltoで強制的に削除されます。";
inline constexpr char kBadLineBreakText[] = "不正な改行コードを自動変換します。";

struct Classification {
    TextFormat format = kFormatWindows;
    // The two warnings a load shows, in this order: the text held NUL bytes, which
    // decoding drops (IDS_NUL_FOUND); its line breaks are not the format's own and
    // are made CR LF (IDS_BAD_LINE_BREAK).
    bool warnNul = false;
    bool warnLineBreak = false;
    Utf8Form utf8; // for kFormatUtf8
};

// The classification table with the Mac permission applied; pure, so the document
// only reads the setting, calls this and shows the messages.
Classification ClassifyTextFormat(KanjiCode kanjiCode, LineBreak lineBreak, std::uint8_t flags, bool useMacSave);

// Scans data (length bytes followed by a NUL) and classifies it: UTF-8 when it starts
// with the byte-order mark or is valid UTF-8 with a multi-byte sequence (LooksLikeUtf8),
// otherwise by the kanji code scan. UTF-8 keeps its last line break when that is LF or
// CR LF (CR LF otherwise) and warns when any other break would be converted.
Classification DetectTextFormat(const unsigned char* data, std::ptrdiff_t length, bool useMacSave);

// Whether the n bytes start with the UTF-8 byte-order mark.
bool HasUtf8Bom(const unsigned char* data, std::ptrdiff_t n);

// The form a UTF-8 file of n bytes keeps: its mark, and CR LF unless its last line
// break is an LF alone (the platform's own break when it has none).
Utf8Form Utf8FormOf(const unsigned char* data, std::ptrdiff_t n);

// Buffer size for decoding n file bytes or encoding n bytes of working text to the
// Windows, Unix or Mac format: (n < 65536 ? 8 : 2) * n + 4096.
std::ptrdiff_t OutputCapacity(std::ptrdiff_t n);

// Buffer size that encoding n bytes of working text to `format` never outgrows.
// Equals OutputCapacity except for the Network format from 64 KiB on, where every
// change of character set costs an escape sequence.
std::ptrdiff_t EncodeCapacity(std::ptrdiff_t n, TextFormat format);

// Status-bar words for a format: "WIN(SJIS/CRLF)", "UNIX(EUC/LF)", "NET(JIS/CRLF)",
// "MAC(SJIS/CR)", and for UTF-8 by its form "UTF-8(LF)", "UTF-8(CRLF)", "UTF-8 BOM(CRLF)"...
const char* FormatLabel(TextFormat format, Utf8Form utf8 = Utf8Form());

} // namespace velto
