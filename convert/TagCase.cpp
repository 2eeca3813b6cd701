#include "convert/TagCase.h"

#include "convert/SjisBytes.h"

namespace velto {

std::ptrdiff_t NormalizeTagCase(const unsigned char* src, unsigned char* dst, bool upper) {
    unsigned char* out = dst;
    std::ptrdiff_t depth = 0; // open '<' outside quotes; a stray '>' never takes it below 0
    bool quoted = false; // a double quote switches it inside and outside tags alike
    while (*src != 0) {
        unsigned char b = *src;
        if (IsSjisLeadByte(b)) {
            if (!CopyCharacter(src, out))
                break;
            continue;
        }
        if (b == '>' && !quoted && depth > 0) {
            --depth;
        } else if (b == '<' && !quoted) {
            ++depth;
        } else if (b == '"') {
            quoted = !quoted;
        }
        if (depth > 0 && !quoted) {
            if (upper && b >= 'a' && b <= 'z') {
                b = static_cast<unsigned char>(b - 0x20);
            } else if (!upper && b >= 'A' && b <= 'Z') {
                b = static_cast<unsigned char>(b + 0x20);
            }
        }
        *out++ = b;
        src += 1;
    }
    *out = 0;
    return out - dst;
}

} // namespace velto
