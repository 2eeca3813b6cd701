// GL is left out only while the toolkit starts: a user's own GDK_GL is never
// overridden, and programs started later see the environment as it was.
#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/ToolkitWithoutGl.h"

namespace velto {
namespace {

std::optional<std::string> gdkGl() {
    const char* value = std::getenv("GDK_GL");
    return value ? std::optional<std::string>(value) : std::nullopt;
}

TEST(ToolkitWithoutGl, SetsGdkGlOnlyWhileTheToolkitStartsAndKeepsTheUsersOwn) {
    struct Case {
        std::optional<std::string> users;
        std::optional<std::string> whileStarting;
    };
    const Case cases[] = {{std::nullopt, "disable"}, {"always", "always"}, {"", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.users.value_or("(unset)"));
        if (c.users)
            setenv("GDK_GL", c.users->c_str(), 1);
        else
            unsetenv("GDK_GL");
        {
            const ToolkitWithoutGl withoutGl;
            EXPECT_EQ(gdkGl(), c.whileStarting);
        }
        EXPECT_EQ(gdkGl(), c.users);
    }
    unsetenv("GDK_GL");
}

} // namespace
} // namespace velto
