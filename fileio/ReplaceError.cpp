#include "fileio/ReplaceFile.h"

#include <cstring>

namespace velto::fileio {

std::string ReplaceError::Reason() const {
    std::string reason = notRegularFile ? std::string("not a regular file") : std::string(std::strerror(code));
    if (!keptBackup.empty())
        reason += "; the old contents are in " + keptBackup;
    return reason;
}

} // namespace velto::fileio
