// The kept thread runs one piece beside the caller's at a time, and a failure beside
// reaches the caller only after the caller's own part is done.
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "codec/WorkBeside.h"

namespace velto {
namespace {

TEST(WorkBeside, RunsEachPieceOnTheKeptThreadAndThrowsItsFailureAfterTheCallersPart) {
    WorkBeside beside;
    std::vector<std::thread::id> helpers;
    std::vector<int> order;
    for (int piece = 0; piece < 3; ++piece)
        beside.Run([&] { helpers.push_back(std::this_thread::get_id()); }, [&] { order.push_back(piece); });
    ASSERT_EQ(helpers.size(), 3u);
    EXPECT_NE(helpers[0], std::this_thread::get_id());
    EXPECT_EQ(helpers[1], helpers[0]);
    EXPECT_EQ(helpers[2], helpers[0]);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));

    bool callersPartRan = false;
    EXPECT_THROW(beside.Run([] { throw std::runtime_error("beside"); }, [&] { callersPartRan = true; }),
                 std::runtime_error);
    EXPECT_TRUE(callersPartRan);
    // The thread serves on after a failure.
    bool ranAgain = false;
    beside.Run([&] { ranAgain = true; }, [] {});
    EXPECT_TRUE(ranAgain);
}

} // namespace
} // namespace velto
