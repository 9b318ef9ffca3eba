// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

#pragma once
// Output gathered in a block and handed on to a drain when the block fills or when
// flushed, or after every write where a person is presumably watching. A write that
// fits is copied inline, and the rest goes out of line.

#include "number_display.hpp"

#include <cstddef>
#include <cstring>
#include <string_view>

namespace pellumar::console {

class OutputBuffer {
public:
    // Hands on all the bytes given before it returns, or does not return.
    using Drain = void (*)(const char* bytes, std::size_t size);

    constexpr OutputBuffer() = default;
    OutputBuffer(char* begin, char* end, Drain drain, bool write_at_once);

    void write(std::string_view text);

    // Writes the pieces, string literals and numbers, one after another. The room they
    // may take is known when compiling, so that a whole line costs one test for room:
    // the pieces of the result lines are most of what the calculator writes. It is
    // always inline: _FORTIFY_SOURCE makes each copy look dearer to the compiler, which
    // would otherwise call it, at a cost that bench/README.md gives.
    template <typename... Pieces>
    [[gnu::always_inline]] void write(const Pieces&... pieces);

    void flush();

private:
    void write_through(std::string_view text);
    template <typename Number>
    void write_number_through(Number number);

    template <std::size_t Size>
    void write_piece_through(const char (&text)[Size])
    {
        write_through({text, Size - 1});
    }
    template <typename Number>
    void write_piece_through(Number number)
    {
        write_number_through(number);
    }

    // The lines written in pieces take at most this much room, so that while next_ is
    // below inline_limit_ any of them fits: the test for room is one comparison.
    static constexpr std::ptrdiff_t most_room_of_pieces = 256;

    char* begin_ = nullptr;
    char* next_ = nullptr;
    // most_room_of_pieces before the free end, or the beginning when there is no such
    // room or every write must be handed on at once.
    char* inline_limit_ = nullptr;
    // The end of the space that writes may fill inline: the block's end, or its
    // beginning when every write must be handed on at once.
    char* free_end_ = nullptr;
    char* block_end_ = nullptr;
    Drain drain_ = nullptr;
    bool write_at_once_ = false;
};

namespace detail {

// The most a piece of a line can take in the output: a literal its length, a number
// the room of its display.
template <typename Piece>
constexpr std::size_t room_for = longest_display;
template <std::size_t Size>
constexpr std::size_t room_for<char[Size]> = Size - 1;

template <std::size_t Size>
char* put(char* next, const char (&text)[Size])
{
    std::memcpy(next, text, Size - 1);
    return next + (Size - 1);
}

// Inline, as the write of the line it is part of.
template <typename Number>
[[gnu::always_inline]] inline char* put(char* next, Number number)
{
    return display(next, number);
}

}  // namespace detail

inline void OutputBuffer::write(std::string_view text)
{
    if (static_cast<std::ptrdiff_t>(text.size()) <= free_end_ - next_) {
        std::memcpy(next_, text.data(), text.size());
        next_ += text.size();
        return;
    }
    write_through(text);
}

template <typename... Pieces>
[[gnu::always_inline]] inline void OutputBuffer::write(const Pieces&... pieces)
{
    static_assert((detail::room_for<Pieces> + ...) <= most_room_of_pieces);
    if (next_ < inline_limit_) {
        char* next = next_;
        ((next = detail::put(next, pieces)), ...);
        next_ = next;
        return;
    }
    (write_piece_through(pieces), ...);
}

}  // namespace pellumar::console
