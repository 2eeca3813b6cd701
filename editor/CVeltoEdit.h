#pragma once
// The one editing surface. It holds the document's text; every position, length
// and limit it takes or gives is a TextPos, a byte offset into the working text,
// whatever the control keeps inside. The control is a private base: its own
// members count UTF-8 bytes, so none of them is reachable through a CVeltoEdit
// except the few below that take no position.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <wx/stc/stc.h>

#include "bridge/CodeLending.h"
#include "editor/TextPos.h"

class wxDC;
class wxMenu;

namespace velto {

class CompositionView;
class EditAccessibility;
class LongLineView;
class PrefaultAhead;
class WorkBeside;
class WorkingTextIndex;
// Reaches the control itself, in its own units: for tests that check the working
// text against the control's UTF-8 or edit it as typing does. Only tests and
// benchmarks define it.
struct EditControlAccess;

class CVeltoEdit : private wxStyledTextCtrl {
public:
    // The least limit that a stored 0 stands for, and the one for a machine that does
    // not tell its memory.
    static constexpr TextPos kMinDefaultLimit = 1048576;
    // The largest text the control holds: its positions are 32-bit. A text whose
    // UTF-8 (up to three bytes for one working byte) would not fit is refused apart.
    static constexpr TextPos kMaxLimit = 0x7FFFFFFF;

    // The limit that a stored 0 stands for on a machine with this much physical
    // memory: a sixteenth of it, within kMinDefaultLimit and kMaxLimit.
    static TextPos DefaultLimit(std::uint64_t physicalMemory);
    // Word wrap, on screen and (the control lays printed rows out by the screen's
    // mode) on paper: at the edge, between any two characters, as Japanese text
    // wraps. The control's word mode would break only at spaces, so a Japanese line
    // with one English word in it would end where the word begins, and an indented
    // line would leave its indentation alone on a row. This mode knows no line-start
    // or line-end rules: 。、」 and small kana may begin a row.
    static constexpr int kWrapAtEdge = wxSTC_WRAP_CHAR;

    CVeltoEdit();
    ~CVeltoEdit() override;

    // Creates the window: a plain-text surface at the default limit. Its limit, time
    // style and appearance are the view's to give.
    bool Create(wxWindow* parent, wxWindowID id);

    // The control as a window, for what any window does: layout, focus, a drop
    // target, events, keys. wxWindow counts no text positions.
    wxWindow& GetWindow() { return *this; }
    const wxWindow& GetWindow() const { return *this; }

    // The control's own members that take and give no position.
    using wxStyledTextCtrl::CanRedo;
    using wxStyledTextCtrl::CanUndo;
    using wxStyledTextCtrl::Clear;
    using wxStyledTextCtrl::CmdKeyClear;
    using wxStyledTextCtrl::GetWrapMode;
    using wxStyledTextCtrl::Redo;
    using wxStyledTextCtrl::SetWrapMode;
    using wxStyledTextCtrl::Undo;
    // Printing: the layout of the printed text.
    using wxStyledTextCtrl::SetPrintColourMode;
    using wxStyledTextCtrl::SetPrintMagnification;
    using wxStyledTextCtrl::SetPrintWrapMode;
    // Dragging over and dropping on the control, at window coordinates.
    using wxStyledTextCtrl::DoDragEnter;
    using wxStyledTextCtrl::DoDragLeave;
    using wxStyledTextCtrl::DoDragOver;
    using wxStyledTextCtrl::DoDropText;

    // Edits made while one lives are undone together, in one step.
    class UndoGroup {
    public:
        explicit UndoGroup(CVeltoEdit& edit) : m_edit(edit) { m_edit.BeginUndoAction(); }
        ~UndoGroup() { m_edit.EndUndoAction(); }
        UndoGroup(const UndoGroup&) = delete;
        UndoGroup& operator=(const UndoGroup&) = delete;

    private:
        CVeltoEdit& m_edit;
    };

    // Whole-text access in working-text bytes. SetText empties the undo history and
    // leaves the text not modified, as a load does; `lending` is the table the text was
    // made with (empty for a text of code page 932 alone) and replaces the old one.
    bool SetText(std::string_view text, CodeLending lending = CodeLending());
    // A whole text given in blocks, as a load reads it, without the whole working text
    // held: BeginText empties the control (room for about `expected` working bytes),
    // each AppendText adds a block of whole characters, converted with `lending` (the
    // table they were made with, which also learns their user-defined codes), and
    // EndText ends as SetText does, `lending` replacing the old table. AppendText gives
    // false and leaves the control empty when the text would outgrow the control's
    // positions; AbandonText empties it at any point.
    void BeginText(std::size_t expected);
    bool AppendText(std::string_view block, CodeLending& lending);
    void EndText(CodeLending lending);
    void AbandonText();
    // Copies at most size - 1 bytes (never half a character) and a NUL into buffer;
    // returns the bytes copied.
    TextPos GetText(char* buffer, TextPos size) const;
    std::string GetText() const;
    // The working text in pieces of at most `piece` bytes (at least a pair's two), whole
    // characters each and in order, `last` with the final one (an empty text gives one
    // empty piece): made from the control's own text, so that the whole working text
    // is never held. Stops and gives false when `take` does.
    bool ForEachWorkingPiece(std::size_t piece, const std::function<bool(std::string_view, bool last)>& take) const;
    TextPos GetTextLength() const;
    // The codes lent to the text's characters outside code page 932, for the saves.
    const CodeLending& GetLending() const { return m_lending; }
    // Whether text entered from now on keeps every code point (a UTF-8 document) or
    // takes the JIS twins as their code page 932 characters.
    void KeepEveryCodePoint(bool keep) { m_lending.SetKeepsEveryCodePoint(keep); }
    // Text the user gave outside the control (a search string) as working text, held
    // as typed text is.
    std::string WorkingTextOf(std::string_view utf8);
    virtual bool ClearText(); // empty text, modified flag cleared; always true

    // Selection: (0, kTextEnd) selects all, (kTextEnd, kTextEnd) puts the caret at the end.
    void GetSel(TextPos& start, TextPos& end) const;
    void SetSel(TextPos start, TextPos end);
    std::string GetSelText() const;
    // Replaces the selection, caret after it, as one undo step. canUndo false leaves
    // no undo step and empties the undo history (an older step could no longer be
    // undone correctly); the text then counts as modified. A text that would take
    // the working text past the limit changes nothing: the user is told, and the
    // result is false.
    bool ReplaceSel(std::string_view text, bool canUndo);
    // The same for [start, end), the caret and the view left where they are; returns
    // the position after the inserted text, or kNoPos when it was refused. Setting no
    // selection on the way spares the toolkit's primary selection and a scroll per call.
    TextPos ReplaceRange(TextPos start, TextPos end, std::string_view text, bool canUndo);
    // Replaces every match of `find` from `start` on with `replace`, as one undo step,
    // the caret and the view left where they are; returns how many were replaced and
    // sets `after` to the position after the last replacement. Matches do not
    // overlap; each is searched from the end of the one before, in the control's own
    // positions, so that the loop converts no position of the working text. The
    // caller checks the limit for the whole first: a replacement that would go past
    // it ends the loop.
    long long ReplaceAll(bool matchCase, TextPos start, std::string_view find, std::string_view replace,
                         TextPos& after);

    TextLine LineFromChar(TextPos pos) const; // kSelectionStart: the line of the selection's start
    // The line's first position, kNoPos past the end; kCaretLine: the caret's line.
    TextPos LineIndex(TextLine line) const;
    void ScrollCaret();

    bool GetModify() const;
    void SetModify(bool modified);
    bool IsModified() const override { return GetModify(); }
    void MarkDirty() override { SetModify(true); }
    void DiscardEdits() override { SetModify(false); }

    TextPos GetLimitText() const { return m_limit; }
    // Whether replacing `removed` bytes of the text with `inserted` bytes keeps it
    // within the limit.
    bool HasRoomFor(TextPos removed, TextPos inserted) const { return FitsWithin(inserted, removed); }
    // 0 or less: 65536, as the control's default; above kMaxLimit: kMaxLimit.
    void LimitText(TextPos limit);

    // Searches [minPos, maxPos) (maxPos kTextEnd: to the end) forward; returns the
    // match start or kNoPos and sets *matchEnd. A minPos inside a double-byte character
    // starts at the character after it.
    TextPos FindText(bool matchCase, TextPos minPos, TextPos maxPos, std::string_view what,
                     TextPos* matchEnd = nullptr);

    // Renders [start, end) on dc within pageRect (device units) and returns the first
    // position not drawn; render false only measures.
    TextPos FormatRange(bool render, wxDC& dc, const wxRect& pageRect, TextPos start, TextPos end);
    // The same with the printable area (renderRect) inside the whole page (pageRect).
    TextPos FormatRange(bool render, wxDC& dc, const wxRect& renderRect, const wxRect& pageRect, TextPos start,
                        TextPos end);
    // The same, measuring the text on `target` and drawing it on `dc`, both in the
    // same logical units.
    TextPos FormatRange(bool render, wxDC& dc, wxDC& target, const wxRect& renderRect, const wxRect& pageRect,
                        TextPos start, TextPos end);

    // Editing operations.
    void GetLineColumn(TextPos& column, TextLine& line) const; // both from 1
    wxString GetTimeStyle() const { return m_strTimeStyle; }
    void SetTimeStyle(const wxString& style) { m_strTimeStyle = style; }
    void InsertDateTime();
    void CopyPlain();
    void CutPlain();
    void PastePlain();

    // The context menu: Undo, a separator, Cut, Copy, Paste, Delete, a separator,
    // Select All.
    static std::unique_ptr<wxMenu> CreateContextMenu();

    // The input method's composition over the control (after Create).
    CompositionView* GetCompositionView() const { return m_composition.get(); }

protected:
    // Shows the menu at a screen point, owned by `owner` (the main window), so its
    // commands and update rules go where those of the Edit menu go. Tests replace it.
    virtual void ShowContextMenu(wxWindow& owner, wxMenu& menu, const wxPoint& screenPos);

private:
    friend struct EditControlAccess;
    friend class EditAccessibility;
    // Styles the control in its own terms.
    friend class EditAppearance;

    // Position conversion between working-text offsets and the control's own.
    TextPos WorkingFromControl(int pos) const;
    int ControlFromWorking(TextPos pos) const; // inside a double-byte character: its start

    void KeepLineHeightsAsTextGrows();
    void ThawAfterText();
    // Stops faulting in the control's buffer ahead of the text; its pages past `used`
    // bytes are given back.
    void StopPrefaultingText(std::size_t used);
    // One chunk of a text being given: working bytes taken, UTF-8 bytes made.
    struct ConvertedChunk {
        std::size_t used = 0;
        std::size_t utf8 = 0;
    };
    // Converts up to a chunk of the working text at `in` into `out` and indexes it.
    ConvertedChunk ConvertChunk(const unsigned char* in, std::size_t n, char* out, CodeLending& lending);
    void OnRButtonUp(wxMouseEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnModified(wxStyledTextEvent& event);

    // Returns the end of the insertion in the control, or -1 when it was refused.
    int ReplaceControlRange(int from, int to, std::string_view text, bool canUndo);
    // Typed, pasted and dropped text: made holdable by the working text, and refused
    // whole (with the limit's message) when it would pass the limit.
    void FilterInsertion(wxStyledTextEvent& event);
    void RefuseInsertion(int pos);
    bool FitsWithin(std::int64_t insertedWork, std::int64_t replacedWork) const;
    void NoteSelectionDeletion(int pos, int length);
    void TellTextLimit();
    void IndexInserted(int pos, int length);
    void IndexDeleted(int pos, int length);
    void RescanInto(std::int64_t from, std::int64_t oldTo, std::int64_t newLength);
    wxString m_strTimeStyle;

    std::unique_ptr<WorkingTextIndex> m_index;
    CodeLending m_lending; // lent for the life of the text SetText gave
    std::unique_ptr<CompositionView> m_composition;
    std::unique_ptr<EditAccessibility> m_accessibility;
    std::unique_ptr<LongLineView> m_longLines;
    TextPos m_limit = kMinDefaultLimit;
    bool m_forcedModified = false; // set by SetModify(true); the control has no such flag
    bool m_internalEdit = false; // our own insertions: working text already, within the limit
    // A text given in blocks: the conversion's buffer, the control's UTF-8 so far and
    // the events the control told before BeginText.
    std::unique_ptr<char[]> m_appendBuffer;
    std::unique_ptr<PrefaultAhead> m_prefaultText; // the control's buffer, ahead of the blocks
    const char* m_prefaultedText = nullptr; // that buffer, where the helper began
    std::unique_ptr<WorkBeside> m_converter; // converts a chunk while the control takes another
    std::size_t m_appendedUtf8 = 0;
    int m_modEventsBeforeText = 0;
    bool m_frozenForText = false; // not drawn from BeginText until the text ends
    bool m_ownContextMenu = false; // the context menu event comes from our right-button release
    bool m_limitMessagePending = false; // a refused insertion's message waits for the control
    std::uint64_t m_changes = 0; // insertions and deletions of text, counted
    struct ReplacedSelection {
        int pos;
        std::string utf8;
        bool unmodified; // the text counted as not modified before the deletion
    };
    std::optional<ReplacedSelection> m_replacedSelection; // deleted by the current insertion over it
};

} // namespace velto
