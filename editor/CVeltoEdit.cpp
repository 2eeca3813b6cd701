#include "editor/CVeltoEdit.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/menu.h>
#include <wx/utils.h>

#include "bridge/SjisBridge.h"
#include "codec/PrefaultAhead.h"
#include "codec/WorkBeside.h"
#include "editor/CompositionView.h"
#include "editor/EditAccessibility.h"
#include "editor/LongLineView.h"
#include "editor/StatusNotice.h"
#include "editor/WorkingTextIndex.h"
#include "platform/Modal.h"
#include "platform/SolidScrollBars.h"
#include "platform/TimeStamp.h"
#include "res/CommandIds.h"
#include "res/Menus.h"
#include "res/Strings.h"

namespace velto {

namespace {

long long countGetaMarks(std::string_view utf8) {
    static const std::string kGeta = Utf8OfCodePoint(kGetaMark);
    long long count = 0;
    for (std::size_t at = utf8.find(kGeta); at != std::string_view::npos; at = utf8.find(kGeta, at + kGeta.size()))
        ++count;
    return count;
}

// Whether the control's search that ignores case could find more than the bytes of
// `text`: false only for characters known to have one case (the kana, the ideographs,
// ASCII other than letters), which is what a Japanese find text holds.
bool mayFoldCase(const wxString& text) {
    for (const wxUniChar c : text) {
        const auto u = static_cast<std::uint32_t>(c.GetValue());
        const bool oneCase = (u < 0x80 && !((u | 0x20) >= 'a' && (u | 0x20) <= 'z')) || (u >= 0x3000 && u <= 0x30FF) ||
                             (u >= 0x3400 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) ||
                             (u >= 0xFF61 && u <= 0xFF9F);
        if (!oneCase)
            return true;
    }
    return false;
}

// Scintilla's SCI_SETSEL: anchor and caret in one step (wx's SetSelection sets
// them one after the other and may select the wrong way round).
constexpr int kSciSetSel = 2160;

// Pieces of the index: whole texts are cut every kPieceWork working bytes, edited
// regions every kPieceUtf8 bytes of UTF-8, so no conversion walks more than a few
// kilobytes.
constexpr std::size_t kPieceWork = 1024;
constexpr std::size_t kPieceUtf8 = 2048;
// A text is converted and appended this many working bytes at a time, in two
// buffers of UTF-8 that take turns.
constexpr std::size_t kSetTextChunk = 256 << 10;
constexpr std::size_t kChunkBuffer = 3 * (kSetTextChunk + kPieceWork + 2);

constexpr TextPos kControlDefaultLimit = 65536;

} // namespace

CVeltoEdit::CVeltoEdit() : m_index(std::make_unique<WorkingTextIndex>()) {
    Bind(wxEVT_RIGHT_UP, &CVeltoEdit::OnRButtonUp, this);
    Bind(wxEVT_CONTEXT_MENU, &CVeltoEdit::OnContextMenu, this);
    Bind(wxEVT_STC_MODIFIED, &CVeltoEdit::OnModified, this);
}

CVeltoEdit::~CVeltoEdit() = default;

bool CVeltoEdit::Create(wxWindow* parent, wxWindowID id) {
    if (!wxStyledTextCtrl::Create(parent, id, wxDefaultPosition, wxDefaultSize, 0))
        return false;
    UseSolidScrollBars(*this);

    // A plain-text surface: no margins, CR LF typed and pasted, no popup of its own.
    SetCodePage(wxSTC_CP_UTF8);
    SetEOLMode(wxSTC_EOL_CRLF);
    SetPasteConvertEndings(true);
    UsePopUp(wxSTC_POPUP_NEVER);
    for (int margin = 0; margin < 5; ++margin)
        SetMarginWidth(margin, 0);
    SetScrollWidth(1);
    SetScrollWidthTracking(true);
    SetModEventMask(wxSTC_MOD_INSERTTEXT | wxSTC_MOD_DELETETEXT | wxSTC_MOD_INSERTCHECK | wxSTC_MOD_BEFOREDELETE);
    for (const PrivateRepresentation& rep : PrivateRepresentations())
        SetRepresentation(wxString::FromUTF8(rep.utf8), wxString::FromUTF8(rep.shown));

    m_composition = std::make_unique<CompositionView>(static_cast<wxStyledTextCtrl&>(*this));
    m_accessibility = std::make_unique<EditAccessibility>(*this, static_cast<wxStyledTextCtrl&>(*this),
                                                          LoadString(IDS_ACCESSIBLE_TEXT));
    m_longLines = std::make_unique<LongLineView>(static_cast<wxStyledTextCtrl&>(*this));
    return true;
}

// --- whole text -------------------------------------------------------------

bool CVeltoEdit::SetText(std::string_view text, CodeLending lending) {
    BeginText(text.size());
    if (!AppendText(text, lending))
        return false;
    EndText(std::move(lending));
    return true;
}

void CVeltoEdit::BeginText(std::size_t expected) {
    // A half-made text is not drawn: the progress shown between blocks would let the
    // control lay out a growing line whole at every block.
    if (!m_frozenForText) {
        Freeze();
        m_frozenForText = true;
    }
    m_modEventsBeforeText = GetModEventMask();
    // Our own conversion builds the index; the control need not tell us (nor copy
    // every inserted byte into an event).
    SetModEventMask(0);
    m_internalEdit = true;
    if (m_accessibility)
        m_accessibility->TextReplacing();
    SetUndoCollection(false);
    ClearAll();
    KeepLineHeightsAsTextGrows();
    m_index->Clear();
    m_appendedUtf8 = 0;
    // The length of the control's text is found as it is made: room for one and a
    // half times the working text (a pair of bytes becomes three of UTF-8) is only
    // reserved, untouched memory, and the control grows past it when a text holds
    // more half-width katakana than pairs.
    const std::size_t reserved = std::min<std::size_t>(expected + expected / 2, INT32_MAX - 1);
    Allocate(static_cast<int>(reserved) + 1);
    // Each block is copied into fresh pages of that buffer, and faulting them in costs
    // about as much as the copy: another core faults them in ahead. A text mostly takes
    // more bytes of UTF-8 than it was expected to take; what it leaves unused is given
    // back at its end.
    StopPrefaultingText(0);
    m_prefaultedText = GetCharacterPointer();
    m_prefaultText =
        std::make_unique<PrefaultAhead>(reinterpret_cast<unsigned char*>(const_cast<char*>(m_prefaultedText)),
                                        static_cast<std::ptrdiff_t>(std::min<std::size_t>(expected, reserved)));
    if (!m_appendBuffer)
        m_appendBuffer = std::make_unique_for_overwrite<char[]>(2 * kChunkBuffer);
}

bool CVeltoEdit::AppendText(std::string_view block, CodeLending& lending) {
    const auto* in = reinterpret_cast<const unsigned char*>(block.data());
    const std::size_t n = block.size();
    char* buffers[2] = {m_appendBuffer.get(), m_appendBuffer.get() + kChunkBuffer};
    int current = 0;
    ConvertedChunk pending = ConvertChunk(in, n, buffers[current], lending);
    std::size_t pos = pending.used;
    for (;;) {
        m_appendedUtf8 += pending.utf8;
        // Beyond the control's positions the text is refused whole.
        if (m_appendedUtf8 > static_cast<std::size_t>(INT32_MAX - 1)) {
            AbandonText();
            return false;
        }
        if (pos >= n) {
            if (pending.utf8 > 0)
                AppendTextRaw(buffers[current], static_cast<int>(pending.utf8));
            return true;
        }
        // The control takes one chunk (its copy and its own scan for line ends) while
        // another core converts the next: the two take about as long as each other.
        // The helper touches only the index and the lending, which nothing on this
        // thread reads until it has finished.
        ConvertedChunk next;
        if (!m_converter)
            m_converter = std::make_unique<WorkBeside>();
        m_converter->Run([&] { next = ConvertChunk(in + pos, n - pos, buffers[1 - current], lending); },
                         [&] { AppendTextRaw(buffers[current], static_cast<int>(pending.utf8)); });
        pos += next.used;
        pending = next;
        current = 1 - current;
    }
}

CVeltoEdit::ConvertedChunk CVeltoEdit::ConvertChunk(const unsigned char* in, std::size_t n, char* out,
                                                    CodeLending& lending) {
    const CodeLending* table = lending.IsEmpty() ? nullptr : &lending;
    ConvertedChunk chunk;
    while (chunk.used < n && chunk.used < kSetTextChunk) {
        std::size_t length = 0;
        const std::size_t used =
            ConvertSjisToUtf8(in + chunk.used, n - chunk.used, kPieceWork, out + chunk.utf8, &length, table, &lending);
        m_index->Append({static_cast<std::uint32_t>(length), static_cast<std::uint32_t>(used)});
        chunk.used += used;
        chunk.utf8 += length;
    }
    return chunk;
}

void CVeltoEdit::EndText(CodeLending lending) {
    StopPrefaultingText(m_appendedUtf8);
    m_converter.reset();
    lending.SetKeepsEveryCodePoint(m_lending.KeepsEveryCodePoint()); // the document's format says
    m_lending = std::move(lending);
    EmptyUndoBuffer();
    SetUndoCollection(true);
    SetSavePoint();
    m_forcedModified = false;
    m_internalEdit = false;
    SetModEventMask(m_modEventsBeforeText);
    ThawAfterText();
    if (m_longLines)
        m_longLines->TextReplaced();
    GotoPos(0);
    if (m_accessibility)
        m_accessibility->TextReplaced();
}

void CVeltoEdit::AbandonText() {
    m_converter.reset();
    ClearAll();
    StopPrefaultingText(0);
    m_index->Clear();
    m_appendedUtf8 = 0;
    EmptyUndoBuffer();
    SetUndoCollection(true);
    SetSavePoint();
    m_internalEdit = false;
    SetModEventMask(m_modEventsBeforeText);
    ThawAfterText();
    if (m_accessibility)
        m_accessibility->TextReplaced();
}

void CVeltoEdit::StopPrefaultingText(std::size_t used) {
    if (!m_prefaultText)
        return;
    // The pages past the text are the control's gap, which holds nothing, so long as
    // the control still has the buffer the helper was given.
    if (GetCharacterPointer() == m_prefaultedText)
        m_prefaultText->Finish(static_cast<std::ptrdiff_t>(used));
    m_prefaultText.reset();
    m_prefaultedText = nullptr;
}

void CVeltoEdit::ThawAfterText() {
    if (m_frozenForText) {
        m_frozenForText = false;
        Thaw();
    }
}

void CVeltoEdit::KeepLineHeightsAsTextGrows() {
    // Until one line's height differs, the control keeps no record for each line; the
    // first wrapped line makes the record for every line at once (about 0.4 s for
    // three million lines, all in one turn of the loop). With word wrap on, the record
    // is made while the text is empty (a line's fold state is the one way to ask for
    // it) and then grows with each block the text is given.
    if (GetWrapMode() == wxSTC_WRAP_NONE)
        return;
    SetFoldExpanded(0, false);
    SetFoldExpanded(0, true);
}

TextPos CVeltoEdit::GetText(char* buffer, TextPos size) const {
    if (!buffer || size <= 0)
        return 0;
    const auto length = static_cast<std::size_t>(m_index->TotalUtf8());
    std::size_t written = 0;
    if (length > 0) {
        const char* utf8 = GetCharacterPointer();
        written =
            Utf8ToSjis(std::string_view(utf8, length), buffer, static_cast<std::size_t>(size - 1), nullptr, &m_lending);
    }
    buffer[written] = '\0';
    return static_cast<TextPos>(written);
}

bool CVeltoEdit::ForEachWorkingPiece(std::size_t piece,
                                     const std::function<bool(std::string_view, bool last)>& take) const {
    const auto length = static_cast<std::size_t>(m_index->TotalUtf8());
    const char* utf8 = length > 0 ? GetCharacterPointer() : nullptr;
    std::vector<char> buffer(std::max<std::size_t>(piece, 2));
    std::size_t at = 0;
    do {
        std::size_t used = 0;
        const std::size_t written = at < length ? Utf8ToSjis(std::string_view(utf8 + at, length - at), buffer.data(),
                                                             buffer.size(), &used, &m_lending)
                                                : 0;
        at += used;
        if (!take(std::string_view(buffer.data(), written), at >= length))
            return false;
    } while (at < length);
    return true;
}

std::string CVeltoEdit::GetText() const {
    std::string text(static_cast<std::size_t>(m_index->TotalWork()), '\0');
    const TextPos got = GetText(text.data(), static_cast<TextPos>(text.size()) + 1);
    text.resize(static_cast<std::size_t>(got));
    return text;
}

TextPos CVeltoEdit::GetTextLength() const { return m_index->TotalWork(); }

std::string CVeltoEdit::WorkingTextOf(std::string_view utf8) {
    std::string holdable;
    return Utf8ToSjis(MakeHoldable(utf8, holdable, &m_lending) ? std::string_view(holdable) : utf8, &m_lending);
}

bool CVeltoEdit::ClearText() {
    SetText(std::string_view());
    SetModify(false);
    return true;
}

// --- positions --------------------------------------------------------------

TextPos CVeltoEdit::WorkingFromControl(int pos) const {
    const std::int64_t p = std::clamp<std::int64_t>(pos, 0, m_index->TotalUtf8());
    const WorkingTextIndex::Location at = m_index->FindByUtf8(p);
    if (p <= at.utf8Start)
        return at.workStart;
    if (p >= at.utf8Start + at.piece.utf8)
        return at.workStart + at.piece.work;
    const int length = static_cast<int>(p - at.utf8Start);
    const char* utf8 = GetRangePointer(static_cast<int>(at.utf8Start), length);
    return at.workStart + static_cast<TextPos>(WorkingLength(std::string_view(utf8, length), &m_lending));
}

int CVeltoEdit::ControlFromWorking(TextPos pos) const {
    const std::int64_t w = std::clamp<std::int64_t>(pos, 0, m_index->TotalWork());
    const WorkingTextIndex::Location at = m_index->FindByWork(w);
    if (w <= at.workStart)
        return static_cast<int>(at.utf8Start);
    if (w >= at.workStart + at.piece.work)
        return static_cast<int>(at.utf8Start + at.piece.utf8);
    const auto* p = reinterpret_cast<const unsigned char*>(
        GetRangePointer(static_cast<int>(at.utf8Start), static_cast<int>(at.piece.utf8)));
    std::size_t i = 0;
    std::int64_t work = at.workStart;
    while (i < at.piece.utf8) {
        const Utf8Unit unit = ReadUtf8Unit(p + i, at.piece.utf8 - i, &m_lending);
        if (work + unit.work > w)
            break;
        work += unit.work;
        i += unit.utf8;
    }
    return static_cast<int>(at.utf8Start + static_cast<std::int64_t>(i));
}

// --- the index, kept from the control's modification events -----------------

void CVeltoEdit::OnModified(wxStyledTextEvent& event) {
    const int type = event.GetModificationType();
    if (type & wxSTC_MOD_INSERTCHECK) {
        if (!m_internalEdit)
            FilterInsertion(event);
        return;
    }
    if (type & wxSTC_MOD_BEFOREDELETE) {
        if (!m_internalEdit)
            NoteSelectionDeletion(event.GetPosition(), event.GetLength());
        return;
    }
    if (type & wxSTC_MOD_INSERTTEXT) {
        m_replacedSelection.reset();
        IndexInserted(event.GetPosition(), event.GetLength());
    } else if (type & wxSTC_MOD_DELETETEXT) {
        IndexDeleted(event.GetPosition(), event.GetLength());
    }
    if (event.GetLength() > 0)
        ++m_changes;
    event.Skip();
}

void CVeltoEdit::NoteSelectionDeletion(int pos, int length) {
    // Typing, pasting or dropping over a selection deletes it first, in the same
    // call, before the insertion is checked; kept until the event loop runs again,
    // so that a refused insertion can give the selection's text back.
    if (length <= 0 || pos != GetSelectionStart() || pos + length != GetSelectionEnd())
        return;
    const wxCharBuffer raw = GetTextRangeRaw(pos, pos + length);
    const bool scheduled = m_replacedSelection.has_value();
    m_replacedSelection = ReplacedSelection{pos, std::string(raw.data(), raw.length()), !GetModify()};
    if (!scheduled)
        CallAfter([this] { m_replacedSelection.reset(); });
}

void CVeltoEdit::FilterInsertion(wxStyledTextEvent& event) {
    const std::string inserted = event.GetString().utf8_string();
    std::string holdable;
    const bool changed = MakeHoldable(inserted, holdable, &m_lending);
    if (!changed)
        holdable = inserted;
    // Only the inserted text is measured: the index knows the length of the rest.
    if (!FitsWithin(WorkingLength(holdable, &m_lending), 0)) {
        RefuseInsertion(event.GetPosition());
        return;
    }
    if (!changed)
        return;
    ChangeInsertion(static_cast<int>(holdable.size()), wxString::FromUTF8(holdable.data(), holdable.size()));
    // Nothing is lost without a word: the geta marks made of it (a character neither
    // code page 932 nor a free lent code holds) are told where the user looks.
    if (const long long lost = countGetaMarks(holdable) - countGetaMarks(inserted); lost > 0)
        ShowStatusNotice(*this, wxString::Format(LoadString(IDS_GETA_ON_INPUT), lost));
}

void CVeltoEdit::RefuseInsertion(int pos) {
    // Nothing of it goes in; a selection it was to replace is given back.
    bool unmodified = !GetModify();
    std::uint64_t changesLeft = m_changes;
    if (m_replacedSelection && m_replacedSelection->pos == pos) {
        const std::string& text = m_replacedSelection->utf8;
        ChangeInsertion(static_cast<int>(text.size()), wxString::FromUTF8(text.data(), text.size()));
        unmodified = m_replacedSelection->unmodified;
        ++changesLeft; // the selection's text going back in
    } else {
        ChangeInsertion(0, wxString());
    }
    // After the control's notification, not from inside it: the message, and the
    // modified flag as it was, since the control counts even an empty insertion as a
    // change. Only when nothing else has changed the text in between.
    m_limitMessagePending = true;
    CallAfter([this, unmodified, changesLeft] {
        if (unmodified && m_changes == changesLeft && GetModify())
            SetSavePoint();
        if (m_limitMessagePending) {
            m_limitMessagePending = false;
            TellTextLimit();
        }
    });
}

bool CVeltoEdit::FitsWithin(std::int64_t insertedWork, std::int64_t replacedWork) const {
    // Near the largest limit the control's own positions end first.
    return m_index->TotalWork() - replacedWork + insertedWork <= m_limit &&
           m_index->TotalUtf8() + 3 * insertedWork <= INT32_MAX - 1;
}

void CVeltoEdit::TellTextLimit() { ShowMessage(IDS_TEXT_LIMIT); }

void CVeltoEdit::RescanInto(std::int64_t from, std::int64_t oldTo, std::int64_t newLength) {
    std::vector<WorkingTextIndex::Piece> pieces;
    if (newLength > 0) {
        const auto* p = reinterpret_cast<const unsigned char*>(
            GetRangePointer(static_cast<int>(from), static_cast<int>(newLength)));
        const auto n = static_cast<std::size_t>(newLength);
        WorkingTextIndex::Piece piece;
        for (std::size_t i = 0; i < n;) {
            const Utf8Unit unit = ReadUtf8Unit(p + i, n - i, &m_lending);
            piece.utf8 += unit.utf8;
            piece.work += unit.work;
            i += unit.utf8;
            if (piece.utf8 >= kPieceUtf8) {
                pieces.push_back(piece);
                piece = {};
            }
        }
        if (piece.utf8 > 0)
            pieces.push_back(piece);
    }
    m_index->Replace(from, oldTo, pieces);
}

void CVeltoEdit::IndexInserted(int pos, int length) {
    if (length <= 0)
        return;
    // The inserted bytes and the rest of the piece they went into.
    const WorkingTextIndex::Location at = m_index->FindByUtf8(pos);
    const std::int64_t oldTo = at.utf8Start + at.piece.utf8;
    RescanInto(at.utf8Start, oldTo, oldTo - at.utf8Start + length);
}

void CVeltoEdit::IndexDeleted(int pos, int length) {
    if (length <= 0)
        return;
    // What is left of the pieces the deleted range touched.
    const WorkingTextIndex::Location first = m_index->FindByUtf8(pos);
    const WorkingTextIndex::Location last = m_index->FindByUtf8(static_cast<std::int64_t>(pos) + length - 1);
    const std::int64_t oldTo = last.utf8Start + last.piece.utf8;
    RescanInto(first.utf8Start, oldTo, oldTo - first.utf8Start - length);
}

// --- selection and editing --------------------------------------------------

void CVeltoEdit::GetSel(TextPos& start, TextPos& end) const {
    start = WorkingFromControl(GetSelectionStart());
    end = WorkingFromControl(GetSelectionEnd());
}

void CVeltoEdit::SetSel(TextPos start, TextPos end) {
    const TextPos total = GetTextLength();
    if (end < 0 || end > total)
        end = total;
    if (start < 0)
        start = end;
    start = std::min(start, total);
    SendMsg(kSciSetSel, static_cast<wxUIntPtr>(ControlFromWorking(start)), ControlFromWorking(end));
}

std::string CVeltoEdit::GetSelText() const {
    const int from = GetSelectionStart();
    const int to = GetSelectionEnd();
    if (to <= from)
        return std::string();
    const char* utf8 = GetRangePointer(from, to - from);
    return Utf8ToSjis(std::string_view(utf8, static_cast<std::size_t>(to - from)), &m_lending);
}

bool CVeltoEdit::ReplaceSel(std::string_view text, bool canUndo) {
    const int from = GetSelectionStart();
    const int end = ReplaceControlRange(from, GetSelectionEnd(), text, canUndo);
    if (end < 0)
        return false;
    GotoPos(end);
    return true;
}

TextPos CVeltoEdit::ReplaceRange(TextPos start, TextPos end, std::string_view text, bool canUndo) {
    const TextPos before = GetTextLength();
    if (ReplaceControlRange(ControlFromWorking(start), ControlFromWorking(end), text, canUndo) < 0)
        return kNoPos;
    // The inserted text ends where the range ended, moved by what the text grew.
    return end + (GetTextLength() - before);
}

int CVeltoEdit::ReplaceControlRange(int from, int to, std::string_view text, bool canUndo) {
    const TextPos selected = WorkingFromControl(to) - WorkingFromControl(from);
    if (!FitsWithin(static_cast<std::int64_t>(text.size()), selected)) {
        TellTextLimit();
        return -1;
    }
    const std::string utf8 = SjisToUtf8(text, &m_lending);

    m_internalEdit = true;
    if (canUndo) {
        BeginUndoAction();
    } else {
        SetUndoCollection(false);
    }
    SetTargetRange(from, to);
    ReplaceTargetRaw(utf8.data(), static_cast<int>(utf8.size()));
    if (canUndo) {
        EndUndoAction();
    } else {
        SetUndoCollection(true);
        EmptyUndoBuffer();
        m_forcedModified = true;
    }
    m_internalEdit = false;
    return from + static_cast<int>(utf8.size());
}

long long CVeltoEdit::ReplaceAll(bool matchCase, TextPos start, std::string_view find, std::string_view replace,
                                 TextPos& after) {
    after = kNoPos;
    const std::string findUtf8 = SjisToUtf8(find, &m_lending);
    if (findUtf8.empty())
        return 0;
    const std::string utf8 = SjisToUtf8(replace, &m_lending);
    const wxString what = wxString::FromUTF8(findUtf8.data(), findUtf8.size());
    const int flags = matchCase ? wxSTC_FIND_MATCHCASE : 0;
    // No match starts inside a character: a start there means the next character.
    start = std::clamp<TextPos>(start, 0, GetTextLength());
    int from = ControlFromWorking(start);
    if (WorkingFromControl(from) < start)
        from = PositionAfter(from);
    // A match is as long in the working text as the find text (the two cases of a
    // letter have one length there), so the limit is checked without its position.
    const auto findWork = static_cast<std::int64_t>(find.size());
    const auto replaceWork = static_cast<std::int64_t>(replace.size());
    // A find text with no letter of two cases is searched for in the control's bytes
    // themselves: after each replacement the control's gap lies where the search goes
    // on, so the rest of the text is read where it lies. The control's own search
    // compares at every position and takes most of the time of a replace all.
    const bool bytewise = matchCase || !mayFoldCase(what);
    const std::boyer_moore_horspool_searcher searcher(findUtf8.begin(), findUtf8.end());
    long long replaced = 0;
    int end = -1;
    const UndoGroup oneStep(*this);
    m_internalEdit = true;
    for (;;) {
        int found = -1, matchEnd = 0;
        if (bytewise) {
            const int length = GetLength();
            if (from < length) {
                const char* rest = GetRangePointer(from, length - from);
                const char* hit = std::search(rest, rest + (length - from), searcher);
                if (hit != rest + (length - from)) {
                    found = from + static_cast<int>(hit - rest);
                    matchEnd = found + static_cast<int>(findUtf8.size());
                }
            }
        } else {
            found = wxStyledTextCtrl::FindText(from, GetLength(), what, flags, &matchEnd);
        }
        if (found < 0 || !FitsWithin(replaceWork, findWork))
            break;
        SetTargetRange(found, matchEnd);
        ReplaceTargetRaw(utf8.data(), static_cast<int>(utf8.size()));
        end = found + static_cast<int>(utf8.size());
        from = end;
        ++replaced;
    }
    m_internalEdit = false;
    if (end >= 0)
        after = WorkingFromControl(end);
    return replaced;
}

TextLine CVeltoEdit::LineFromChar(TextPos pos) const {
    const int at = pos == kSelectionStart ? GetSelectionStart() : ControlFromWorking(pos);
    return LineFromPosition(at);
}

TextPos CVeltoEdit::LineIndex(TextLine line) const {
    if (line == kCaretLine)
        line = LineFromPosition(GetCurrentPos());
    if (line < 0 || line >= GetLineCount())
        return kNoPos;
    return WorkingFromControl(PositionFromLine(static_cast<int>(line)));
}

void CVeltoEdit::ScrollCaret() { EnsureCaretVisible(); }

bool CVeltoEdit::GetModify() const { return m_forcedModified || wxStyledTextCtrl::GetModify(); }

void CVeltoEdit::SetModify(bool modified) {
    if (modified) {
        m_forcedModified = true;
    } else {
        m_forcedModified = false;
        SetSavePoint();
    }
}

TextPos CVeltoEdit::DefaultLimit(std::uint64_t physicalMemory) {
    const std::uint64_t share = physicalMemory / 16;
    return static_cast<TextPos>(
        std::clamp<std::uint64_t>(share, static_cast<std::uint64_t>(kMinDefaultLimit), kMaxLimit));
}

void CVeltoEdit::LimitText(TextPos limit) {
    if (limit <= 0)
        limit = kControlDefaultLimit;
    m_limit = std::min(limit, kMaxLimit);
}

TextPos CVeltoEdit::FindText(bool matchCase, TextPos minPos, TextPos maxPos, std::string_view what, TextPos* matchEnd) {
    const TextPos total = GetTextLength();
    if (maxPos < 0 || maxPos > total)
        maxPos = total;
    minPos = std::clamp<TextPos>(minPos, 0, total);
    const std::string utf8 = SjisToUtf8(what, &m_lending);
    if (utf8.empty() || minPos > maxPos)
        return kNoPos;
    // No match starts inside a character: a start there means the next character.
    int from = ControlFromWorking(minPos);
    if (WorkingFromControl(from) < minPos)
        from = PositionAfter(from);
    const int to = ControlFromWorking(maxPos);
    if (from > to) // the control would search backwards
        return kNoPos;
    int endUtf8 = 0;
    const int found = wxStyledTextCtrl::FindText(from, to, wxString::FromUTF8(utf8.data(), utf8.size()),
                                                 matchCase ? wxSTC_FIND_MATCHCASE : 0, &endUtf8);
    if (found < 0)
        return kNoPos;
    const TextPos start = WorkingFromControl(found);
    if (matchEnd) {
        // The match's own length, rather than a second walk from its piece's start.
        const char* match = GetRangePointer(found, endUtf8 - found);
        *matchEnd = start + static_cast<TextPos>(WorkingLength(
                                std::string_view(match, static_cast<std::size_t>(endUtf8 - found)), &m_lending));
    }
    return start;
}

TextPos CVeltoEdit::FormatRange(bool render, wxDC& dc, const wxRect& pageRect, TextPos start, TextPos end) {
    return FormatRange(render, dc, pageRect, pageRect, start, end);
}

TextPos CVeltoEdit::FormatRange(bool render, wxDC& dc, const wxRect& renderRect, const wxRect& pageRect, TextPos start,
                                TextPos end) {
    return FormatRange(render, dc, dc, renderRect, pageRect, start, end);
}

TextPos CVeltoEdit::FormatRange(bool render, wxDC& dc, wxDC& target, const wxRect& renderRect, const wxRect& pageRect,
                                TextPos start, TextPos end) {
    const TextPos total = GetTextLength();
    if (end < 0 || end > total)
        end = total;
    // Paper shows every character of a line the screen draws in part.
    std::optional<LongLineView::ShowWhole> wholeLines;
    if (m_longLines && m_longLines->HasPartlyShownLine())
        wholeLines.emplace(*m_longLines);
    const int next = wxStyledTextCtrl::FormatRange(render, ControlFromWorking(start), ControlFromWorking(end), &dc,
                                                   &target, renderRect, pageRect);
    return WorkingFromControl(next);
}

// --- editing operations -----------------------------------------------------

void CVeltoEdit::GetLineColumn(TextPos& column, TextLine& line) const {
    const int start = GetSelectionStart();
    const int line0 = LineFromPosition(start);
    column = WorkingFromControl(start) - WorkingFromControl(PositionFromLine(line0)) + 1;
    line = line0 + 1;
}

void CVeltoEdit::InsertDateTime() { ReplaceSel(FormatTimeStamp(m_strTimeStyle, wxDateTime::Now()), true); }

namespace {

// After the control has copied, leaves only its plain text on the clipboard.
void keepPlainTextOnly() {
    wxClipboard* clipboard = wxTheClipboard;
    if (!clipboard || !clipboard->Open())
        return;
    if (clipboard->IsSupported(wxDF_UNICODETEXT) || clipboard->IsSupported(wxDF_TEXT)) {
        wxTextDataObject text;
        if (clipboard->GetData(text)) {
            const wxString plain = text.GetText();
            clipboard->Clear();
            clipboard->SetData(new wxTextDataObject(plain));
        }
    }
    clipboard->Close();
}

} // namespace

void CVeltoEdit::CopyPlain() {
    Copy();
    keepPlainTextOnly();
}

void CVeltoEdit::CutPlain() {
    Cut();
    keepPlainTextOnly();
}

void CVeltoEdit::PastePlain() {
    // The control takes only text from the clipboard; what the working text cannot
    // hold becomes the geta mark and the limit holds (FilterInsertion).
    Paste();
}

// --- the context menu -------------------------------------------------------

std::unique_ptr<wxMenu> CVeltoEdit::CreateContextMenu() { return std::unique_ptr<wxMenu>(BuildContextMenu()); }

void CVeltoEdit::OnRButtonUp(wxMouseEvent& event) {
    // The release opens the menu; the control's own handling of it is not called.
    wxContextMenuEvent menuEvent(wxEVT_CONTEXT_MENU, GetId(), ClientToScreen(event.GetPosition()));
    menuEvent.SetEventObject(this);
    m_ownContextMenu = true;
    GetEventHandler()->ProcessEvent(menuEvent);
    m_ownContextMenu = false;
}

void CVeltoEdit::OnContextMenu(wxContextMenuEvent& event) {
    wxPoint pos = event.GetPosition();
    const bool fromKeyboard = pos == wxDefaultPosition;
    // The toolkit also reports a context menu on the right button's press; the
    // release shows the menu, so that one is dropped.
    if (!m_ownContextMenu && !fromKeyboard)
        return;
    if (fromKeyboard)
        pos = ClientToScreen(PointFromPosition(GetCurrentPos()));
    wxWindow* owner = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    if (!owner)
        owner = wxGetTopLevelParent(this);
    if (!owner)
        return;
    const std::unique_ptr<wxMenu> menu = CreateContextMenu();
    ShowContextMenu(*owner, *menu, pos);
}

void CVeltoEdit::ShowContextMenu(wxWindow& owner, wxMenu& menu, const wxPoint& screenPos) {
    owner.PopupMenu(&menu, owner.ScreenToClient(screenPos));
}

} // namespace velto
