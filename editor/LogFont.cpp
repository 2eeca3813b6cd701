/*
 * Fits face names into the fixed 32-byte field and reads them back without running past it.
 */
#include "editor/LogFont.h"

#include <algorithm>
#include <cstring>

#include "codec/Utf8Check.h"

namespace velto {

std::string_view FitFaceName(std::string_view utf8) {
    const std::size_t room = std::min(utf8.size(), kMaxFaceNameBytes);
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    // Eleven three-byte kana are 33 bytes: room is 31, and the prefix ends at 30, after ten kana.
    return utf8.substr(0, static_cast<std::size_t>(ValidUtf8Prefix(bytes, static_cast<std::ptrdiff_t>(room))));
}

void SetFaceName(LogFont& font, std::string_view utf8) {
    // Built aside first: the name may be the font's own field.
    char face[sizeof font.lfFaceName] = {};
    const std::string_view fitted = FitFaceName(utf8);
    // At most 31 bytes, so the zeroed buffer keeps its last NUL.
    std::memcpy(face, fitted.data(), fitted.size());
    std::memcpy(font.lfFaceName, face, sizeof face);
}

std::string_view FaceNameField(const LogFont& font) {
    return std::string_view(font.lfFaceName, strnlen(font.lfFaceName, sizeof font.lfFaceName));
}

} // namespace velto
