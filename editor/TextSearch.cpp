#include "editor/TextSearch.h"

#include <algorithm>

#include <wx/utils.h>

#include "editor/CVeltoEdit.h"
#include "editor/StatusNotice.h"
#include "platform/Modal.h"
#include "res/CommandIds.h"
#include "res/Strings.h"

namespace velto {
namespace {

// The keyboard stays where it is: in the find dialog, Return goes on to the next
// hit rather than typing over this one. The control shows its selection all the same.
void selectHit(CVeltoEdit& edit, TextPos start, TextPos end) {
    edit.SetSel(start, end);
    edit.ScrollCaret();
}

// The growth of the text if every match from `start` on were replaced.
TextPos growthOfReplaceAll(CVeltoEdit& edit, bool matchCase, std::string_view find, TextPos replaceLength,
                           TextPos start) {
    TextPos growth = 0;
    for (;;) {
        TextPos end = 0;
        const TextPos found = edit.FindText(matchCase, start, kTextEnd, find, &end);
        if (found == kNoPos)
            return growth;
        growth += replaceLength - (end - found);
        start = end;
    }
}

} // namespace

void SearchAndSelect(CVeltoEdit& edit, bool matchCase, std::string_view find, bool down,
                     std::optional<std::string_view> replace) {
    wxBusyCursor wait;
    TextPos s = 0, e = 0;
    edit.GetSel(s, e);
    if (replace && edit.GetSelText() == find) {
        const auto length = static_cast<TextPos>(replace->size());
        // Cutting the replacement at the limit would lose text in silence.
        if (!edit.HasRoomFor(e - s, length)) {
            ShowMessage(IDS_FILE_TOO_LARGE);
            return;
        }
        edit.ReplaceSel(*replace, true);
        e = s + length;
    }
    const TextPos step = std::max<TextPos>(1, e - s);

    TextPos hit = kNoPos, hitEnd = kNoPos;
    if (down) {
        hit = edit.FindText(matchCase, s + step, kTextEnd, find, &hitEnd);
    } else {
        for (TextPos start = 0; start < s; start = hit + step) {
            TextPos end = 0;
            const TextPos found = edit.FindText(matchCase, start, s, find, &end);
            if (found == kNoPos)
                break;
            hit = found;
            hitEnd = end;
        }
    }
    if (hit == kNoPos) {
        ShowMessage(IDS_SEARCH_END);
        return;
    }
    selectHit(edit, hit, hitEnd);
}

void ReplaceAllMatches(CVeltoEdit& edit, bool matchCase, std::string_view find, std::string_view replace) {
    wxBusyCursor wait;
    TextPos start = 0, selectionEnd = 0;
    edit.GetSel(start, selectionEnd);
    const auto length = static_cast<TextPos>(replace.size());
    const auto findLength = static_cast<TextPos>(find.size());
    // A replace all that would outgrow the limit is refused before it begins, rather
    // than cut at the limit or left half done. Matches do not overlap and are as long
    // as the find text (the two cases of a letter have one length in the working
    // text), so the matches are counted only when the most there could be might
    // outgrow it.
    if (length > findLength && findLength > 0) {
        const TextPos most = (edit.GetTextLength() - start) / findLength * (length - findLength);
        if (!edit.HasRoomFor(0, most) &&
            !edit.HasRoomFor(0, growthOfReplaceAll(edit, matchCase, find, length, start))) {
            ShowMessage(IDS_FILE_TOO_LARGE);
            return;
        }
    }
    // Each match is replaced where it lies; selecting it first, as a person would see
    // it, would make the toolkit copy it to the primary selection and scroll to it,
    // and nothing is drawn before the loop ends. The caret ends after the last one.
    // All of it is one undo step, after the steps before it.
    TextPos caret = kNoPos;
    const long long replaced = edit.ReplaceAll(matchCase, start, find, replace, caret);
    if (caret == kNoPos) {
        ShowMessage(IDS_SEARCH_END);
        return;
    }
    selectHit(edit, caret, caret);
    ShowStatusNotice(edit.GetWindow(), wxString::Format(LoadString(IDS_REPLACED_COUNT), replaced));
}

} // namespace velto
