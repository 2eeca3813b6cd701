#pragma once
// UTF-8 files over the editor's Shift_JIS bridge: what Shift_JIS cannot hold becomes
// the geta mark, as it does when such text is pasted into the editor.
#include <cstddef>

#include "codec/Conversion.h"

namespace velto::conv {

// The working text of n bytes of UTF-8; `lost` receives the characters that became 〓.
ByteBuffer WorkingTextFromUtf8(const unsigned char* utf8, std::ptrdiff_t n, GetaLoss& lost);

// Working text as UTF-8 with LF line breaks. Each character becomes its Unicode
// character; a byte that is no character keeps the bridge's private code point, so
// that --from utf-8 gives it back.
ByteBuffer Utf8FromWorkingText(const unsigned char* text, std::ptrdiff_t n);

} // namespace velto::conv
