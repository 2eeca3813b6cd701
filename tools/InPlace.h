#pragma once
// velto-conv --in-place: every file converted and replaced through the one safe
// replacement, on as many threads as the machine has cores.
#include <string>
#include <vector>

#include "ConvText.h"

namespace velto::conv {

// Converts each file in place; a file that fails gets its message and the rest go
// on. Returns true when every file was converted. A termination signal lets the
// files under way finish and stops the rest (*interrupted says which signal).
bool ConvertInPlace(const ConvertRequest& request, const std::vector<std::string>& files, bool keepTime,
                    int* interrupted);

} // namespace velto::conv
