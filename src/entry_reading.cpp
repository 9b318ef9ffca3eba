// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

#include "entry_reading.hpp"

#include "block_sizes.hpp"

#include <algorithm>
#include <array>
#include <cstring>

namespace pellumar::console {
namespace {

// What has been read ends with a NUL, which no entry can continue, so that scanning
// stops there without testing for the end at every byte.
std::array<char, input_block_size + 1> input_block{};
Refill refill_input = nullptr;
bool input_ended = false;

// Reads more input after the unread bytes, which move to the front of the block.
// False at the end of input. Once ended, input is not read again: a terminal's end of
// input is typed once.
bool read_more()
{
    detail::UnreadInput& unread = detail::unread_input;
    const auto kept = static_cast<std::size_t>(unread.end - unread.next);
    std::memmove(input_block.data(), unread.next, kept);
    unread = {input_block.data(), input_block.data() + kept};
    input_block[kept] = '\0';
    if (input_ended) {
        return false;
    }
    const std::size_t got = refill_input(input_block.data() + kept, input_block_size - kept);
    unread.end += got;
    input_block[kept + got] = '\0';
    input_ended = got == 0;
    return !input_ended;
}

template <typename Number>
Entry<Number> entry_of(const Scanned<Number>& scanned)
{
    return scanned.is_number ? Entry<Number>{Found::number, scanned.number} : Entry<Number>{Found::other_text, {}};
}

// The entry at the next byte, which may go on past what has been read: it is taken
// piece by piece as reads bring it, so that its length costs no memory.
template <typename Number>
Entry<Number> read_entry_in_pieces()
{
    detail::UnreadInput& unread = detail::unread_input;
    EntryInPieces<Number> entry;
    do {
        unread.next = entry.take(unread.next, unread.end);
    } while (unread.next == unread.end && read_more());
    return entry_of(entry.scanned());
}

}  // namespace

void drop_rest_of_line()
{
    // A carriage return ends a line too, as on old Macs; of a CR LF it leaves the LF,
    // which the next read skips as white space.
    const auto is_line_end = [](char byte) { return byte == '\n' || byte == '\r'; };
    do {
        detail::UnreadInput& unread = detail::unread_input;
        const char* const line_end = std::find_if(unread.next, unread.end, is_line_end);
        if (line_end != unread.end) {
            unread.next = line_end + 1;
            return;
        }
        unread.next = unread.end;
    } while (read_more());
}

void read_from(Refill refill)
{
    refill_input = refill;
    input_ended = false;
    input_block[0] = '\0';
    detail::unread_input = {input_block.data(), input_block.data()};
}

namespace detail {

UnreadInput unread_input{input_block.data(), input_block.data()};

template <typename Number>
Entry<Number> read_entry(Scanned<Number> (*scan)(const char*))
{
    UnreadInput& unread = unread_input;
    for (bool more = true;; more = read_more()) {
        unread.next = after_white_space(unread.next);
        if (unread.next == unread.end) {
            if (!more) {
                return {Found::end_of_input, {}};
            }
            continue;
        }
        const Scanned<Number> scanned = scan(unread.next);
        if (unread.next + scanned.length == unread.end && more) {
            return read_entry_in_pieces<Number>();
        }
        unread.next += scanned.length;
        return entry_of(scanned);
    }
}

template Entry<std::int16_t> read_entry(Scanned<std::int16_t> (*scan)(const char*));
template Entry<float> read_entry(Scanned<float> (*scan)(const char*));

}  // namespace detail
}  // namespace pellumar::console
