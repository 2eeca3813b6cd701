#include "ConvText.h"

#include <cstdio>

#include "Utf8Files.h"
#include "codec/GetaCount.h"
#include "codec/Utf8Check.h"

namespace velto::conv {
namespace {

constexpr const char* kUtf8Text = "このファイルは UTF-8 のようです（--from utf-8 で変換できます）。";

std::string Count(std::ptrdiff_t n) { return std::to_string(n); }

void TellLoadLoss(const GetaLoss& lost, Notes& notes) {
    if (lost.count > 0)
        notes.Add("Velto で扱えない文字が " + Count(lost.count) + " 文字あり、〓 に置き換えます（最初は " +
                  Count(lost.firstLine) + " 行目）。");
}

void TellSaveLoss(const GetaLoss& lost, TextFormat format, Notes& notes) {
    if (lost.count == 0)
        return;
    std::string characters;
    for (int k = 0; k < lost.sampleCount; ++k) {
        if (k > 0)
            characters += ' ';
        characters += CharacterAsUtf8(lost.samples[k]);
    }
    if (lost.sampleCount == GetaLoss::kMaxSamples)
        characters += " …";
    notes.Add(std::string(FormatLabel(format)) + " 形式で表せない文字が " + Count(lost.count) +
              " 文字あり、〓 などに置き換えます（最初は " + Count(lost.firstLine) + " 行目、文字: " + characters +
              "）。");
}

} // namespace

Classification DetectWithNotes(const unsigned char* data, std::ptrdiff_t n, bool allowMac, Notes& notes) {
    const Classification c = DetectTextFormat(data, n, allowMac);
    if (c.warnNul)
        notes.Add(kNulFoundText);
    if (c.warnLineBreak)
        notes.Add(kBadLineBreakText);
    if (LooksLikeUtf8(data, n))
        notes.Add(kUtf8Text);
    return c;
}

bool ConvertText(const ConvertRequest& request, InputBytes& file, ByteBuffer& out, Notes& notes) {
    const unsigned char* data = file.data();
    const std::ptrdiff_t n = file.size();
    GetaLoss loadLoss;
    ByteBuffer text;
    TextFormat source = kFormatWindows;
    if (request.fromUtf8) {
        text = WorkingTextFromUtf8(data, n, loadLoss);
    } else {
        source = DetectWithNotes(data, n, request.allowMac, notes).format;
        text = DecodeFileBytes(data, n, source, &loadLoss);
    }
    const bool cutShort = file.mapping.CutShort();
    file = InputBytes();
    if (cutShort) {
        notes.Add(kCutShortText);
        return false;
    }
    TellLoadLoss(loadLoss, notes);

    const TextFormat target = request.to.value_or(source);
    GetaLoss saveLoss;
    if (!request.toUtf8) {
        saveLoss = CountEncodeLosses(text.data.get(), text.size, target);
        TellSaveLoss(saveLoss, target, notes);
    }
    if (request.strict && loadLoss.count + saveLoss.count > 0) {
        notes.Add("not converted (--strict)");
        return false;
    }
    if (request.toUtf8)
        out = Utf8FromWorkingText(text.data.get(), text.size);
    else
        out = EncodeWorkingText(std::move(text), target);
    return true;
}

bool ReportInOrder(const std::vector<Notes>& notes, const std::vector<char>& failed) {
    bool ok = true;
    for (std::size_t k = 0; k < notes.size(); ++k) {
        std::fputs(notes[k].text.c_str(), stderr);
        ok = ok && !failed[k];
    }
    return ok;
}

} // namespace velto::conv
