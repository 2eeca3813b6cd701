/*
 * Keeps piece lengths in blocks, each with its own sums, and answers lookups from two tables of
 * block starts that are brought up to date only when needed. Changes to the pieces adjust the
 * block sums and totals at once but merely lower the count of starts still valid; the next lookup,
 * or the next edit of a text that has pieces, recomputes the starts from there. The const lookups
 * can therefore write to the mutable tables.
 */
#include "editor/WorkingTextIndex.h"

#include <algorithm>
#include <cassert>

namespace velto {

void WorkingTextIndex::Clear() {
    m_blocks.clear();
    m_totalUtf8 = m_totalWork = 0;
    Invalidate(0);
}

void WorkingTextIndex::Append(Piece piece) {
    // Dropped because no UTF-8 position could fall inside such a piece.
    if (piece.utf8 == 0)
        return;
    if (m_blocks.empty() || m_blocks.back().pieces.size() >= kBlockPieces) {
        m_blocks.emplace_back();
        m_blocks.back().pieces.reserve(kBlockPieces);
    }
    Block& block = m_blocks.back();
    // No Invalidate is needed: growing the last block leaves its own start as it was, and a new
    // block makes the block count differ from m_validBlocks, which UpdatePrefix notices.
    block.pieces.push_back(piece);
    block.utf8 += piece.utf8;
    block.work += piece.work;
    m_totalUtf8 += piece.utf8;
    m_totalWork += piece.work;
}

std::size_t WorkingTextIndex::PieceCount() const {
    std::size_t n = 0;
    for (const Block& block : m_blocks)
        n += block.pieces.size();
    return n;
}

// Only ever lowers the count, so an earlier, wider invalidation is kept; UpdatePrefix alone raises
// it.
void WorkingTextIndex::Invalidate(std::size_t fromBlock) { m_validBlocks = std::min(m_validBlocks, fromBlock); }

void WorkingTextIndex::UpdatePrefix() const {
    // The size test matters after blocks are dropped at the end: of three blocks the third goes,
    // two starts are valid and two blocks remain, yet the tables still hold three entries, and a
    // binary search could land on the stale one.
    if (m_validBlocks == m_blocks.size() && m_utf8Start.size() == m_blocks.size())
        return;
    m_utf8Start.resize(m_blocks.size());
    m_workStart.resize(m_blocks.size());
    std::int64_t utf8 = 0, work = 0;
    // Resumes from the last valid start plus that block's present length, which may have grown
    // since through Append.
    if (m_validBlocks > 0) {
        const std::size_t last = m_validBlocks - 1;
        utf8 = m_utf8Start[last] + m_blocks[last].utf8;
        work = m_workStart[last] + m_blocks[last].work;
    }
    for (std::size_t b = m_validBlocks; b < m_blocks.size(); ++b) {
        m_utf8Start[b] = utf8;
        m_workStart[b] = work;
        utf8 += m_blocks[b].utf8;
        work += m_blocks[b].work;
    }
    m_validBlocks = m_blocks.size();
}

std::size_t WorkingTextIndex::BlockByUtf8(std::int64_t pos) const {
    UpdatePrefix();
    // Finds the last block starting at or before `pos`: with starts 0, 1000 and 2000, position
    // 1000 gives block 1 and 999 gives block 0.
    const auto it = std::upper_bound(m_utf8Start.begin(), m_utf8Start.end(), pos);
    return it == m_utf8Start.begin() ? 0 : static_cast<std::size_t>(it - m_utf8Start.begin()) - 1;
}

WorkingTextIndex::Location WorkingTextIndex::FindByUtf8(std::int64_t pos) const {
    if (m_blocks.empty())
        return {};
    const std::size_t b = BlockByUtf8(std::clamp<std::int64_t>(pos, 0, m_totalUtf8));
    Location at{m_utf8Start[b], m_workStart[b], {}};
    const auto& pieces = m_blocks[b].pieces;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        at.piece = pieces[i];
        // A position on a boundary belongs to the piece that starts there: after a piece of 3
        // UTF-8 and 2 working bytes, position 3 gives the next piece, at 3 and 2.
        if (pos < at.utf8Start + pieces[i].utf8 || i + 1 == pieces.size())
            return at;
        at.utf8Start += pieces[i].utf8;
        at.workStart += pieces[i].work;
    }
    return at;
}

WorkingTextIndex::Location WorkingTextIndex::FindByWork(std::int64_t pos) const {
    if (m_blocks.empty())
        return {};
    UpdatePrefix();
    pos = std::clamp<std::int64_t>(pos, 0, m_totalWork);
    const auto it = std::upper_bound(m_workStart.begin(), m_workStart.end(), pos);
    std::size_t b = it == m_workStart.begin() ? 0 : static_cast<std::size_t>(it - m_workStart.begin()) - 1;
    // Blocks without working bytes cannot exist (every piece has some), but a
    // position at the end belongs to the last block.
    Location at{m_utf8Start[b], m_workStart[b], {}};
    const auto& pieces = m_blocks[b].pieces;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        at.piece = pieces[i];
        if (pos < at.workStart + pieces[i].work || i + 1 == pieces.size())
            return at;
        at.utf8Start += pieces[i].utf8;
        at.workStart += pieces[i].work;
    }
    return at;
}

void WorkingTextIndex::SumBlock(Block& block) {
    block.utf8 = block.work = 0;
    for (const Piece& piece : block.pieces) {
        block.utf8 += piece.utf8;
        block.work += piece.work;
    }
}

void WorkingTextIndex::Replace(std::int64_t utf8From, std::int64_t utf8To, std::span<const Piece> pieces) {
    std::vector<Piece> incoming;
    incoming.reserve(pieces.size());
    for (const Piece& piece : pieces)
        if (piece.utf8 > 0)
            incoming.push_back(piece);

    if (m_blocks.empty()) {
        for (const Piece& piece : incoming)
            Append(piece);
        Invalidate(0);
        return;
    }

    // Collect the pieces to keep around the replaced range from the blocks it
    // touches, then rebuild just those blocks.
    UpdatePrefix();
    std::size_t first = BlockByUtf8(utf8From);
    // A range starting at a block boundary may equally end the previous block.
    if (first > 0 && m_utf8Start[first] == utf8From && utf8From == utf8To)
        --first;
    // Looks up the last removed byte, not utf8To itself, so that a range ending on a block
    // boundary leaves the next block alone.
    std::size_t last = utf8To > utf8From ? BlockByUtf8(utf8To - 1) : first;

    std::vector<Piece> rebuilt;
    std::int64_t at = m_utf8Start[first];
    std::int64_t removedUtf8 = 0, removedWork = 0;
    bool inserted = false;
    for (std::size_t b = first; b <= last; ++b) {
        for (const Piece& piece : m_blocks[b].pieces) {
            const std::int64_t end = at + piece.utf8;
            if (end <= utf8From) {
                rebuilt.push_back(piece);
            } else if (at >= utf8To) {
                if (!inserted) {
                    rebuilt.insert(rebuilt.end(), incoming.begin(), incoming.end());
                    inserted = true;
                }
                rebuilt.push_back(piece);
            } else {
                // A piece reaching over either end of the range would be dropped whole, hence the
                // demand for piece boundaries.
                assert(at >= utf8From && end <= utf8To);
                removedUtf8 += piece.utf8;
                removedWork += piece.work;
            }
            at = end;
        }
    }
    // No kept piece followed the range in these blocks, so the new ones go last.
    if (!inserted)
        rebuilt.insert(rebuilt.end(), incoming.begin(), incoming.end());

    std::vector<Block> blocks;
    // 300 pieces become blocks of 256 and 44; none at all makes no block, so a stored block is
    // never empty, as the lookups expect.
    for (std::size_t i = 0; i < rebuilt.size(); i += kBlockPieces) {
        Block block;
        const std::size_t end = std::min(rebuilt.size(), i + kBlockPieces);
        block.pieces.assign(rebuilt.begin() + static_cast<std::ptrdiff_t>(i),
                            rebuilt.begin() + static_cast<std::ptrdiff_t>(end));
        SumBlock(block);
        blocks.push_back(std::move(block));
    }
    m_blocks.erase(m_blocks.begin() + static_cast<std::ptrdiff_t>(first),
                   m_blocks.begin() + static_cast<std::ptrdiff_t>(last) + 1);
    m_blocks.insert(m_blocks.begin() + static_cast<std::ptrdiff_t>(first), std::make_move_iterator(blocks.begin()),
                    std::make_move_iterator(blocks.end()));

    for (const Piece& piece : incoming) {
        m_totalUtf8 += piece.utf8;
        m_totalWork += piece.work;
    }
    m_totalUtf8 -= removedUtf8;
    m_totalWork -= removedWork;
    // Blocks before `first` were not touched and keep their starts.
    Invalidate(first);
}

} // namespace velto
