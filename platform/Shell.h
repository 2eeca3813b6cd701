#pragma once
// Handing files to other programs: the browser for a page, the calculator.
#include <functional>

#include <wx/string.h>

namespace velto {

// Opens a local file in the user's web browser; the outcome is not reported.
void OpenInBrowser(const wxString& path);

// Starts the first calculator program found on the search path; false when none starts.
bool StartCalculator();

// Tests replace what is launched: kind is "browser" or "calculator", target the
// file or program. The handler's result is the launch's success.
using LaunchHandler = std::function<bool(const wxString& kind, const wxString& target)>;
LaunchHandler SetLaunchHandler(LaunchHandler handler);

} // namespace velto
