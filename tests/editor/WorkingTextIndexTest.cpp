// The piece index against a plain list of pieces.
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "editor/WorkingTextIndex.h"

namespace velto {
namespace {

using Piece = WorkingTextIndex::Piece;

// The reference for the index: it adds up piece sizes from the front on each question, so it has
// no cached state to go stale. start(pieces.size()) gives the totals.
struct Model {
    std::vector<Piece> pieces;

    // Start of piece i in both measures.
    std::pair<std::int64_t, std::int64_t> start(size_t i) const {
        std::int64_t u = 0, w = 0;
        for (size_t k = 0; k < i; ++k)
            u += pieces[k].utf8, w += pieces[k].work;
        return {u, w};
    }
};

// Compares the totals, then looks up as many as 50 random pieces from both measures. A failed
// ASSERT leaves only this function, not the caller's loop.
void expectSame(const WorkingTextIndex& index, const Model& model, std::mt19937& random) {
    const auto [totalUtf8, totalWork] = model.start(model.pieces.size());
    ASSERT_EQ(index.TotalUtf8(), totalUtf8);
    ASSERT_EQ(index.TotalWork(), totalWork);
    ASSERT_EQ(index.PieceCount(), model.pieces.size());
    for (int sample = 0; sample < 50 && !model.pieces.empty(); ++sample) {
        const size_t i = random() % model.pieces.size();
        const auto [u, w] = model.start(i);
        // The offset stays below the piece's length: a piece of 5 bytes starting at 10 is asked
        // for at 10 to 14, since 15 already belongs to the next one.
        const auto offset = static_cast<std::int64_t>(random() % model.pieces[i].utf8);
        const auto byUtf8 = index.FindByUtf8(u + offset);
        ASSERT_EQ(byUtf8.utf8Start, u);
        ASSERT_EQ(byUtf8.workStart, w);
        const auto byWork = index.FindByWork(w + static_cast<std::int64_t>(random() % model.pieces[i].work));
        ASSERT_EQ(byWork.utf8Start, u);
    }
    // The very end belongs to the last piece.
    if (!model.pieces.empty()) {
        ASSERT_EQ(index.FindByUtf8(totalUtf8).utf8Start, model.start(model.pieces.size() - 1).first);
    }
}

TEST(WorkingTextIndex, RandomReplacementsAgreeWithAPlainList) {
    // The fixed seed makes a failing sequence repeatable.
    std::mt19937 random(1085);
    WorkingTextIndex index;
    Model model;
    auto randomPiece = [&] {
        // Neither size may be 0, because expectSame takes remainders by both.
        return Piece{1 + static_cast<std::uint32_t>(random() % 3000), 1 + static_cast<std::uint32_t>(random() % 2000)};
    };
    for (int i = 0; i < 3000; ++i) {
        model.pieces.push_back(randomPiece());
        index.Append(model.pieces.back());
    }
    expectSame(index, model, random);

    for (int step = 0; step < 500; ++step) {
        // May equal the piece count, which makes the step an insertion at the end.
        const size_t from = model.pieces.empty() ? 0 : random() % (model.pieces.size() + 1);
        const size_t count =
            std::min<size_t>(model.pieces.size() - from, step % 50 == 0 ? random() % 700 : random() % 3);
        // Usually 0 to 3 new pieces, but up to 599 on each 37th step. With none the step only
        // deletes, and with a count of 0 it only inserts.
        std::vector<Piece> incoming(random() % (step % 37 == 0 ? 600 : 4));
        for (Piece& p : incoming)
            p = randomPiece();
        // Replace takes UTF-8 offsets, so both ends are worked out before the model's own pieces
        // change.
        const auto utf8From = model.start(from).first;
        const auto utf8To = model.start(from + count).first;
        index.Replace(utf8From, utf8To, incoming);
        model.pieces.erase(model.pieces.begin() + static_cast<long>(from),
                           model.pieces.begin() + static_cast<long>(from + count));
        model.pieces.insert(model.pieces.begin() + static_cast<long>(from), incoming.begin(), incoming.end());
        expectSame(index, model, random);
    }

    index.Replace(0, index.TotalUtf8(), {});
    EXPECT_EQ(index.TotalUtf8(), 0);
    EXPECT_EQ(index.FindByWork(0).utf8Start, 0);
}

} // namespace
} // namespace velto
