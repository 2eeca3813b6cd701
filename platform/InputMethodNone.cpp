// Toolkits other than GTK compose in the control themselves (wxMSW's own IME
// handling in the edit control): nothing to connect.
#include <wx/defs.h>

#ifndef __WXGTK__

#include "platform/InputMethod.h"

namespace velto {

struct InputMethod::Impl {};

InputMethod::InputMethod(wxWindow&, InputMethodClient&) {}
InputMethod::~InputMethod() = default;
void InputMethod::SetCaretRect(int, int, int, int) {}
void InputMethod::Reset() {}

} // namespace velto

#endif
