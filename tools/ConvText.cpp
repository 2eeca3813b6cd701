#include "ConvText.h"

#include <algorithm>
#include <cstdio>
#include <span>
#include <string_view>

#include "ConsoleText.h"
#include "bridge/FileTextDecoder.h"
#include "bridge/FileTextEncoder.h"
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

namespace {

// One walk over the input: its working text a block at a time into the encoder, each
// block's bytes to `put` when there is one (else the losses are only counted). Returns
// false when put failed or the input was cut short (`cutShort`).
struct Walk {
    GetaLoss loadLoss;
    GetaLoss saveLoss;
    bool cutShort = false;
};

bool WalkInput(const InputBytes& file, const Classification& source, TextFormat target, Utf8Form form,
               CodeLending& lending, std::ptrdiff_t blockSize, const fileio::ContentSink* put, Walk& walk) {
    const unsigned char* data = file.data();
    const std::ptrdiff_t n = file.size();
    lending = CodeLending();
    lending.SetKeepsEveryCodePoint(source.format == kFormatUtf8);
    FileTextDecoder decoder(source.format, lending);
    decoder.NoteOwnCharacters(data, n);
    FileTextEncoder encoder(target, form, lending);
    if (!decoder.LendsCodes())
        encoder.LendingIsComplete();
    // Bytes that differ from their working text only in their line breaks go to an
    // encoder that writes every kind of line break alike as they lie, undecoded.
    const bool undecoded = decoder.KeepsAllButLineBreaks(source.warnNul) && encoder.TakesAnyLineBreak();
    if (undecoded)
        encoder.TextHeldFrom(data);
    for (std::ptrdiff_t at = 0;;) {
        const std::ptrdiff_t size = std::min(blockSize, n - at);
        const bool last = at + size == n;
        const std::string_view text =
            undecoded ? std::string_view(reinterpret_cast<const char*>(data + at), static_cast<std::size_t>(size))
                      : decoder.DecodeHeld(data + at, size, last);
        const auto* working = reinterpret_cast<const unsigned char*>(text.data());
        const auto length = static_cast<std::ptrdiff_t>(text.size());
        if (put) {
            const std::span<const unsigned char> bytes = encoder.Encode(working, length, last);
            if (!bytes.empty() && !(*put)(bytes.data(), bytes.size()))
                return false;
        } else {
            encoder.Count(working, length, last);
        }
        at += size;
        // Zeros in place of what another program cut away must not be written as text.
        if (file.mapping.CutShort()) {
            walk.cutShort = true;
            return false;
        }
        if (last)
            break;
    }
    walk.loadLoss = decoder.Lost();
    walk.saveLoss = encoder.Losses();
    return true;
}

} // namespace

bool ConvertText(const ConvertRequest& request, const InputBytes& file, const OutputTarget& output, Notes& notes,
                 std::ptrdiff_t blockSize) {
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
    // --to utf-8 writes LF without the mark; the detected UTF-8 keeps the file's form.
    const TextFormat target = request.toUtf8 ? kFormatUtf8 : request.to.value_or(source.format);
    const Utf8Form form = request.toUtf8 ? Utf8Form{false, false} : source.utf8;
    CodeLending lending;
    Walk walk;
    bool walked = true;
    // --strict writes nothing that loses a character: a first walk only counts.
    if (request.strict) {
        walked = WalkInput(file, source, target, form, lending, blockSize, nullptr, walk);
        if (walked && walk.loadLoss.count + walk.saveLoss.count > 0) {
            TellLoadLoss(walk.loadLoss, notes);
            TellSaveLoss(walk.saveLoss, target, lending, notes);
            notes.Add("not converted (--strict)");
            return false;
        }
    }
    const bool written = walked && output([&](const fileio::ContentSink& put) {
                             walk = Walk();
                             return WalkInput(file, source, target, form, lending, blockSize, &put, walk);
                         });
    if (walk.cutShort) {
        notes.Add(kCutShortText);
        return false;
    }
    if (!written)
        return false;
    TellLoadLoss(walk.loadLoss, notes);
    TellSaveLoss(walk.saveLoss, target, lending, notes);
    return true;
}

bool ConvertAndReplace(const ConvertRequest& request, const InputBytes& file, const Replacer& replace, Notes& notes) {
    std::string reason;
    const bool converted = ConvertText(
        request, file,
        [&](const fileio::ContentWriter& write) {
            fileio::ReplaceError failure;
            const bool replaced = replace(write, failure);
            if (!replaced && !failure.abandoned)
                reason = failure.Reason();
            return replaced;
        },
        notes);
    if (!reason.empty())
        notes.Add("cannot write: " + reason);
    return converted;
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
