#pragma once
// Thrown by a command that has already told the user why it gives up; caught at the
// command boundary and never reported a second time.
#include <exception>

namespace velto {

struct UserCancel : std::exception {
    const char* what() const noexcept override { return "cancelled after a message to the user"; }
};

} // namespace velto
