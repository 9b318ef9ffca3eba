// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

#include "output_buffer.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

namespace pellumar::console {

// Collects text in a caller's block and hands it to drain_ when more text meets a full block, or
// after each write_through when write_at_once_ is set; numbers are formatted first and then take
// the same path as text.
OutputBuffer::OutputBuffer(char* begin, char* end, Drain drain, bool write_at_once)
    : begin_{begin}, next_{begin}, inline_limit_{begin}, free_end_{write_at_once ? begin : end},
      block_end_{end}, drain_{drain}, write_at_once_{write_at_once}
{
    // Compared as a distance first, so that the limit never falls before begin_; with
    // write_at_once the distance is 0 and the limit stays at begin_.
    if (free_end_ - begin_ > most_room_of_pieces) {
        inline_limit_ = free_end_ - most_room_of_pieces;
    }
}

void OutputBuffer::flush()
{
    drain_(begin_, static_cast<std::size_t>(next_ - begin_));
    next_ = begin_;
}

void OutputBuffer::write_through(std::string_view text)
{
    while (!text.empty()) {
        // Tested before copying, so text that just fills the block stays there until more comes.
        // With 6 bytes free in a block of 16, a text of 20 goes in as 6, a flush, then 14.
        if (next_ == block_end_) {
            flush();
        }
        const std::size_t count = std::min(text.size(), static_cast<std::size_t>(block_end_ - next_));
        std::memcpy(next_, text.data(), count);
        next_ += count;
        text.remove_prefix(count);
    }
    if (write_at_once_) {
        flush();
    }
}

template <typename Number>
void OutputBuffer::write_number_through(Number number)
{
    std::array<char, longest_display> text;  // only the displayed length is ever read
    write_through({text.data(), static_cast<std::size_t>(display(text.data(), number) - text.data())});
}

// The template's body is in this source file, so a further number type used elsewhere needs its
// own line here to link.
template void OutputBuffer::write_number_through(std::int16_t number);
template void OutputBuffer::write_number_through(float number);

}  // namespace pellumar::console
