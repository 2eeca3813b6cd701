#pragma once
// Where the working text and the control's UTF-8 meet: the text is cut into short
// pieces, each with its length in UTF-8 bytes and in working-text bytes, kept in
// blocks with running sums. Finding the piece that holds a position takes a binary
// search over the blocks and a short walk inside one, whatever the text's size; an
// edit replaces the few pieces it touches. No piece starts inside a character.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace velto {

class WorkingTextIndex {
public:
    struct Piece {
        std::uint32_t utf8 = 0;
        std::uint32_t work = 0;
    };
    // A piece and where it starts. For an empty text: all zero.
    struct Location {
        std::int64_t utf8Start = 0;
        std::int64_t workStart = 0;
        Piece piece;
    };

    void Clear();
    void Append(Piece piece); // building a whole text, piece by piece

    std::int64_t TotalUtf8() const { return m_totalUtf8; }
    std::int64_t TotalWork() const { return m_totalWork; }
    std::size_t PieceCount() const;

    // The piece holding `pos`; a position at the very end gives the last piece.
    Location FindByUtf8(std::int64_t pos) const;
    Location FindByWork(std::int64_t pos) const;

    // Replaces the pieces that exactly cover [utf8From, utf8To) (both piece
    // boundaries) with `pieces`.
    void Replace(std::int64_t utf8From, std::int64_t utf8To, std::span<const Piece> pieces);

private:
    struct Block {
        std::vector<Piece> pieces;
        std::int64_t utf8 = 0;
        std::int64_t work = 0;
    };
    static constexpr std::size_t kBlockPieces = 256;

    void UpdatePrefix() const;
    std::size_t BlockByUtf8(std::int64_t pos) const;
    void SumBlock(Block& block);
    void Invalidate(std::size_t fromBlock);

    std::vector<Block> m_blocks;
    std::int64_t m_totalUtf8 = 0;
    std::int64_t m_totalWork = 0;
    // Start of each block in both measures, valid for the first m_validBlocks.
    mutable std::vector<std::int64_t> m_utf8Start;
    mutable std::vector<std::int64_t> m_workStart;
    mutable std::size_t m_validBlocks = 0;
};

} // namespace velto
