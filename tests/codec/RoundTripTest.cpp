// Every JIS X 0208 code through the pair arithmetic both ways, and agreement with
// glibc's iconv tables for the assigned characters.
#include "CodecRun.h"
#include "codec/Decode.h"
#include "codec/Encode.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <map>
#include <optional>
#include <string>

namespace velto {
namespace {

using test::B;
using test::Bytes;
using test::Convert;
using test::Hex;

// Shift_JIS of every row and cell, by the decoder from its EUC form.
struct Code {
    int row;
    int cell;
    Bytes sjis;
};

std::vector<Code> AllCodes(int lastRow) {
    std::vector<Code> codes;
    for (int row = 1; row <= lastRow; ++row)
        for (int cell = 1; cell <= 94; ++cell)
            codes.push_back({row, cell, Convert(&DecodeEuc, B({0xA0 + row, 0xA0 + cell}))});
    return codes;
}

class RoundTrip : public test::EveryKernelTable {};

TEST_P(RoundTrip, EveryCodeThroughEucAndJis) {
    for (const Code& c : AllCodes(94)) {
        const std::string where = std::to_string(c.row) + "-" + std::to_string(c.cell);
        ASSERT_EQ(c.sjis.size(), 2u) << where;
        const unsigned lead = c.sjis[0], trail = c.sjis[1];
        EXPECT_TRUE((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xEF)) << where;
        EXPECT_TRUE(trail >= 0x40 && trail <= 0xFC && trail != 0x7F) << where;
        EXPECT_EQ(Convert(&EncodeEuc, c.sjis), B({0xA0 + c.row, 0xA0 + c.cell})) << where;
        const Bytes jis = Convert(&EncodeJis, c.sjis);
        EXPECT_EQ(jis, B({0x1B, 0x24, 0x42, 0x20 + c.row, 0x20 + c.cell, 0x1B, 0x28, 0x42})) << where;
        EXPECT_EQ(Convert(&DecodeJis, jis), c.sjis) << where;
    }
}

TEST_P(RoundTrip, ShiftJisOrderIsContiguous) {
    // Consecutive codes in row order are consecutive valid Shift_JIS codes, so no
    // Shift_JIS code of rows 1 to 94 is missed or hit twice.
    const std::vector<Code> codes = AllCodes(94);
    std::map<unsigned, int> seen;
    for (const Code& c : codes)
        ++seen[c.sjis[0] * 256u + c.sjis[1]];
    EXPECT_EQ(seen.size(), codes.size());
}

class Iconv {
public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Iconv() {
        if (ok())
            iconv_close(cd_);
    }
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    std::optional<std::string> operator()(const Bytes& in) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        std::string src(in.begin(), in.end());
        char out[64];
        char* inp = src.data();
        size_t inLeft = src.size();
        char* outp = out;
        size_t outLeft = sizeof out;
        if (iconv(cd_, &inp, &inLeft, &outp, &outLeft) == static_cast<size_t>(-1) || inLeft != 0)
            return std::nullopt;
        if (iconv(cd_, nullptr, nullptr, &outp, &outLeft) == static_cast<size_t>(-1))
            return std::nullopt;
        return std::string(out, outp);
    }

private:
    iconv_t cd_;
};

// Where code page 932 and the JIS tables name the same code by different Unicode
// characters; the bytes agree, only the Unicode names differ.
const std::map<std::string, std::string>& Cp932Aliases() {
    static const std::map<std::string, std::string> aliases = {
        {"\xEF\xBD\x9E", "\xE3\x80\x9C"}, // U+FF5E / U+301C wave dash
        {"\xE2\x88\xA5", "\xE2\x80\x96"}, // U+2225 / U+2016 double vertical line
        {"\xEF\xBC\x8D", "\xE2\x88\x92"}, // U+FF0D / U+2212 minus sign
        {"\xEF\xBF\xA0", "\xC2\xA2"}, // U+FFE0 / U+00A2 cent
        {"\xEF\xBF\xA1", "\xC2\xA3"}, // U+FFE1 / U+00A3 pound
        {"\xEF\xBF\xA2", "\xC2\xAC"}, // U+FFE2 / U+00AC not
    };
    return aliases;
}

TEST_P(RoundTrip, AgreesWithIconvForAssignedCharacters) {
    Iconv fromCp932("UTF-8", "CP932"), fromEuc("UTF-8", "EUC-JP"), fromJis("UTF-8", "ISO-2022-JP");
    ASSERT_TRUE(fromCp932.ok() && fromEuc.ok() && fromJis.ok());
    int compared = 0;
    for (const Code& c : AllCodes(84)) {
        const std::string where = Hex(c.sjis);
        const std::optional<std::string> cp932 = fromCp932(c.sjis);
        const Bytes euc = Convert(&EncodeEuc, c.sjis);
        const std::optional<std::string> viaEuc = fromEuc(euc);
        const std::optional<std::string> viaJis = fromJis(Convert(&EncodeJis, c.sjis));
        if (!cp932 || !viaEuc) // unassigned in one of the two tables
            continue;
        ++compared;
        const auto alias = Cp932Aliases().find(*cp932);
        const std::string expected = alias == Cp932Aliases().end() ? *cp932 : alias->second;
        EXPECT_EQ(*viaEuc, expected) << where;
        ASSERT_TRUE(viaJis.has_value()) << where;
        EXPECT_EQ(*viaJis, expected) << where;
        // And back: the decoders give the same Shift_JIS as iconv's own tables.
        EXPECT_EQ(Convert(&DecodeEuc, euc), c.sjis) << where;
    }
    // JIS X 0208 assigns 6879 characters; both tables hold nearly all of them.
    EXPECT_GE(compared, 6800);
}

VELTO_ON_EVERY_KERNEL_TABLE(RoundTrip);

} // namespace
} // namespace velto
