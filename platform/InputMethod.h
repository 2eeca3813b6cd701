#pragma once
// The connection between an editing window and the desktop's input method. What
// the editor hears from it is plain data: the composition changed (its text, how
// its parts are marked, where its caret is) and text was committed; it may also
// ask for the text around the caret and delete some of it. On GTK it is
// the window's GtkIMContext; on other toolkits the control composes by itself and
// the connection stays silent.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class wxWindow;

namespace velto {

// A stretch of the composition that the input method marks in one way.
struct CompositionSpan {
    enum class Underline { None, Single, Double, Low, Error };
    std::size_t start = 0; // byte offsets into Composition::text
    std::size_t end = 0;
    Underline underline = Underline::None;
    bool hasForeground = false;
    bool hasBackground = false;
    std::uint32_t foreground = 0; // 0xRRGGBB
    std::uint32_t background = 0;
};

struct Composition {
    std::string text; // UTF-8; empty while nothing is composed
    std::vector<CompositionSpan> spans; // in order, not overlapping
    std::size_t cursor = 0; // byte offset of the input method's caret
};

class InputMethodClient {
public:
    virtual ~InputMethodClient() = default;
    virtual void CompositionChanged(const Composition& composition) = 0;
    virtual void TextCommitted(const std::string& utf8) = 0;
    // The caret's line, for input methods that look at the text around the caret:
    // its UTF-8 and the caret's byte offset in it.
    virtual void GetSurrounding(std::string& utf8, std::size_t& cursor) = 0;
    // Deletes `count` characters from `offset` characters after the caret (negative:
    // before it), as a correction by the input method.
    virtual void DeleteSurrounding(int offset, int count) = 0;
};

class InputMethod {
public:
    // The client hears from the window's input method until this object is gone.
    InputMethod(wxWindow& window, InputMethodClient& client);
    ~InputMethod();
    InputMethod(const InputMethod&) = delete;
    InputMethod& operator=(const InputMethod&) = delete;

    // The caret in the window's client coordinates: the candidate list goes beside it.
    void SetCaretRect(int x, int y, int width, int height);
    // Ends the composition the way the input method chooses (a click elsewhere).
    void Reset();

    struct Impl; // the toolkit's side, reached by its callbacks

private:
    std::unique_ptr<Impl> m_impl;
};

} // namespace velto
