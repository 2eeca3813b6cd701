// Toolkits other than GTK: wxMSW's windows are found by screen readers through
// the system's own window classes, and wx has no text object for the edit control
// there; the calls stay silent.
#include <wx/defs.h>

#ifndef __WXGTK__

#include "platform/Accessible.h"

namespace velto {

struct AccessibleText::Impl {};

AccessibleText::AccessibleText(wxWindow&, AccessibleTextSource&, const std::string&) {}
AccessibleText::~AccessibleText() = default;
bool AccessibleText::IsActive() const { return false; }
void AccessibleText::CaretMoved(std::int64_t) {}
void AccessibleText::SelectionChanged() {}
void AccessibleText::TextInserted(std::int64_t, std::int64_t) {}
void AccessibleText::TextDeleting(std::int64_t, std::int64_t) {}
void UpdateAccessibleStatusBar(wxStatusBar&) {}
void MarkAccessibleDialog(wxWindow&) {}

} // namespace velto

#endif
