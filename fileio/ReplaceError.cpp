/*
 * Builds one phrase from a failed replacement's fields: the first cause that applies, then what
 * became of files left on disk.
 */
#include "fileio/ReplaceFile.h"

#include <cstring>

namespace velto::fileio {

std::string ReplaceError::Reason() const {
    std::string reason;
    // The flags are tested before `code`, which may be 0 when one is set and would then read as
    // success.
    if (!refusedLink.empty())
        reason = "not following the symbolic link " + refusedLink +
                 ": it is in a sticky folder that anyone may write to, and neither the folder's owner nor this "
                 "user made it";
    else if (notRegularFile)
        reason = "not a regular file";
    else if (abandoned)
        reason = "the new contents were not completed";
    else if (written)
        reason = std::string("written, but ") + leftBehind + " could not be removed: " + std::strerror(code);
    else
        reason = std::strerror(code);
    if (!keptBackup.empty())
        reason += "; the old contents are in " + keptBackup;
    // The `written` branch has already named this file.
    if (!leftBehind.empty() && !written)
        reason += "; " + leftBehind + " could not be removed";
    return reason;
}

} // namespace velto::fileio
