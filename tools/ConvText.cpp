#include "ConvText.h"

#include <cstdio>

#include "ConsoleText.h"
#include "bridge/FileText.h"
#include "bridge/SjisBridge.h"
#include "codec/GetaCount.h"
#include "codec/Utf8Check.h"

namespace velto::conv {
namespace {

std::string Count(std::ptrdiff_t n) { return std::to_string(n); }

void TellLoadLoss(const GetaLoss& lost, Notes& notes) {
    if (lost.count > 0)
        notes.Add("Velto で扱えない文字が " + Count(lost.count) + " 文字あり、〓 に置き換えます（最初は " +
                  Count(lost.firstLine) + " 行目）。");
}

void TellSaveLoss(const GetaLoss& lost, TextFormat format, const CodeLending& lending, Notes& notes) {
    if (lost.count == 0)
        return;
    notes.Add(std::string(FormatLabel(format)) + " 形式で表せない文字が " + Count(lost.count) +
              " 文字あり、〓 などに置き換えます（最初は " + Count(lost.firstLine) +
              " 行目、文字: " + LostCharactersText(lost, &lending) + "）。");
}

} // namespace

Classification DetectWithNotes(const unsigned char* data, std::ptrdiff_t n, bool allowMac, Notes& notes) {
    const Classification c = DetectTextFormat(data, n, allowMac);
    if (c.warnNul)
        notes.Add(kNulFoundText);
    if (c.warnLineBreak)
        notes.Add(kBadLineBreakText);
    return c;
}

bool ConvertText(const ConvertRequest& request, InputBytes& file, ByteBuffer& out, Notes& notes) {
    const unsigned char* data = file.data();
    const std::ptrdiff_t n = file.size();
    Classification source;
    if (request.fromUtf8) {
        // Bytes that are not UTF-8 would come out as private characters or 〓, and a
        // second run would damage them again: such input is refused whole.
        const std::ptrdiff_t valid = ValidUtf8Prefix(data, n);
        if (valid < n) {
            notes.Add(file.mapping.CutShort() ? std::string(kCutShortText)
                                              : "UTF-8 ではないバイトがあります（オフセット " + Count(valid) + "、" +
                                                    Count(LineOfOffset(data, valid)) + " 行目）。変換しません。");
            return false;
        }
        source.format = kFormatUtf8;
        source.utf8 = Utf8FormOf(data, n);
    } else {
        source = DetectWithNotes(data, n, request.allowMac, notes);
    }
    CodeLending lending;
    lending.SetKeepsEveryCodePoint(source.format == kFormatUtf8);
    GetaLoss loadLoss;
    ByteBuffer text = DecodeDocumentFile(data, n, source.format, lending, loadLoss);
    const bool cutShort = file.mapping.CutShort();
    file = InputBytes();
    if (cutShort) {
        notes.Add(kCutShortText);
        return false;
    }
    TellLoadLoss(loadLoss, notes);

    // --to utf-8 writes LF without the mark; the detected UTF-8 keeps the file's form.
    const TextFormat target = request.toUtf8 ? kFormatUtf8 : request.to.value_or(source.format);
    const Utf8Form form = request.toUtf8 ? Utf8Form{false, false} : source.utf8;
    const GetaLoss saveLoss = CountDocumentLosses(text.data.get(), text.size, target, lending);
    TellSaveLoss(saveLoss, target, lending, notes);
    if (request.strict && loadLoss.count + saveLoss.count > 0) {
        notes.Add("not converted (--strict)");
        return false;
    }
    out = EncodeDocumentText(std::move(text), target, form, lending);
    return true;
}

bool ReportInOrder(const std::vector<Notes>& notes, const std::vector<char>& failed) {
    bool ok = true;
    for (std::size_t k = 0; k < notes.size(); ++k) {
        PutText(stderr, notes[k].text);
        ok = ok && !failed[k];
    }
    return ok;
}

} // namespace velto::conv
