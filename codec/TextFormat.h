#pragma once
// The four file formats and how a scan result maps onto one of them.
#include <cstddef>
#include <cstdint>

namespace velto {

// Numbered as stored and shown: these values are also the document's m_nTextFormat.
enum TextFormat : int {
    kFormatWindows = 0, // Shift_JIS, CR LF
    kFormatUnix = 1, // EUC-JP, LF
    kFormatNetwork = 2, // ISO-2022-JP, CR LF
    kFormatMac = 3, // Shift_JIS, CR
};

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
};

// The classification table with the Mac permission applied; pure, so the document
// only reads the setting, calls this and shows the messages.
Classification ClassifyTextFormat(int kanjiCode, int lineBreak, std::uint8_t flags, bool useMacSave);

// Scans data (length bytes followed by a NUL) and classifies it.
Classification DetectTextFormat(const unsigned char* data, std::ptrdiff_t length, bool useMacSave);

// Buffer size for decoding n file bytes or encoding n bytes of working text to the
// Windows, Unix or Mac format: (n < 65536 ? 8 : 2) * n + 4096.
std::ptrdiff_t OutputCapacity(std::ptrdiff_t n);

// Buffer size that encoding n bytes of working text to `format` never outgrows.
// Equals OutputCapacity except for the Network format from 64 KiB on, where every
// change of character set costs an escape sequence.
std::ptrdiff_t EncodeCapacity(std::ptrdiff_t n, TextFormat format);

// Status-bar words for a format: "WIN(SJIS/CRLF)", "UNIX(EUC/LF)", "NET(JIS/CRLF)", "MAC(SJIS/CR)".
const char* FormatLabel(TextFormat format);

} // namespace velto
