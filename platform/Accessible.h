#pragma once
// What assistive technologies (screen readers, magnifiers, braille displays) see of
// our windows. wx has no accessibility layer of its own on GTK, so on GTK these are
// ATK objects for the windows' widgets; on other toolkits the calls are silent.
//
// The editing area is a text object whose offsets count the characters (code points)
// of the text shown. The editor answers its questions through AccessibleTextSource
// and tells it what changed; nothing is asked before an assistive technology asks
// for the object, so the editor need keep no character offsets until IsActive().
#include <cstdint>
#include <memory>
#include <string>

class wxStatusBar;
class wxWindow;

namespace velto {

class AccessibleTextSource {
public:
    virtual ~AccessibleTextSource() = default;
    virtual std::int64_t CharacterCount() = 0;
    // The UTF-8 of the characters [start, end), both clamped to the text.
    virtual std::string TextRange(std::int64_t start, std::int64_t end) = 0;
    virtual std::int64_t CaretOffset() = 0;
    virtual void SetCaretOffset(std::int64_t offset) = 0;
    // start == end when nothing is selected.
    virtual void GetSelection(std::int64_t& start, std::int64_t& end) = 0;
    virtual void SetSelection(std::int64_t start, std::int64_t end) = 0;
    // The line that holds `offset`: its first character, the end of its text and the
    // start of the next line (after its break; the text's end for the last line).
    struct Line {
        std::int64_t start = 0;
        std::int64_t end = 0;
        std::int64_t next = 0;
    };
    virtual Line LineAt(std::int64_t offset) = 0;
    // Where the character at `offset` is drawn, in the window's client coordinates;
    // false when it is not on the screen.
    virtual bool CharacterBox(std::int64_t offset, int& x, int& y, int& width, int& height) = 0;
    // The character under a point of the window's client area; -1 for none.
    virtual std::int64_t OffsetAtPoint(int x, int y) = 0;
    // Edits through the editor's own commands, so the text limit, the working text's
    // conversion and undo hold as they do for typing.
    virtual void InsertText(std::int64_t offset, const std::string& utf8) = 0;
    virtual void DeleteText(std::int64_t start, std::int64_t end) = 0;
    virtual void CopyText(std::int64_t start, std::int64_t end) = 0;
    virtual void CutText(std::int64_t start, std::int64_t end) = 0;
    virtual void PasteText(std::int64_t offset) = 0;
};

class AccessibleText {
public:
    // The window's accessible object becomes a text object named `name`, answered
    // by `source`, until this object is gone.
    AccessibleText(wxWindow& window, AccessibleTextSource& source, const std::string& name);
    ~AccessibleText();
    AccessibleText(const AccessibleText&) = delete;
    AccessibleText& operator=(const AccessibleText&) = delete;

    // Whether an assistive technology has asked for the object.
    bool IsActive() const;

    void CaretMoved(std::int64_t offset);
    void SelectionChanged();
    void TextInserted(std::int64_t offset, std::int64_t length);
    // Told before the characters go, so that the listener can still read them.
    void TextDeleting(std::int64_t offset, std::int64_t length);

    struct Impl; // the toolkit's side, reached by its callbacks

private:
    std::unique_ptr<Impl> m_impl;
};

// The status bar as a status bar whose name is the text of its panes, renamed when
// a pane changes, so that a screen reader can speak the line, column and format.
void UpdateAccessibleStatusBar(wxStatusBar& bar);

// A modeless dialog made by wx as a plain top-level window: told to be a dialog.
void MarkAccessibleDialog(wxWindow& dialog);

} // namespace velto
