#pragma once
// Find and replace on the edit control, in working-text byte offsets. The control
// searches forward only; an upward search is a forward scan from the start of the
// text. Both run under the wait cursor and report a search that finds nothing.
#include <optional>
#include <string_view>

namespace velto {

class CVeltoEdit;

// One search from the selection, the hit selected. With a replace text, a
// selection that equals the find text byte for byte (whatever matchCase says) is
// first replaced as one undoable edit. Down, the search starts one step after the
// selection start, the step being the selection's length (at least 1); up, it is
// the last match of a scan from the start that moves on by the step after each.
void SearchAndSelect(CVeltoEdit& edit, bool matchCase, std::string_view find, bool down,
                     std::optional<std::string_view> replace);

// Replaces every match from the selection start to the end as one undo step and
// tells the count in the status bar; the replace text itself is never searched again.
void ReplaceAllMatches(CVeltoEdit& edit, bool matchCase, std::string_view find, std::string_view replace);

} // namespace velto
