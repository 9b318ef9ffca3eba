// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

// Drives the session harness without libFuzzer, for compilers that lack it: every
// session file given, then a fixed number of variants of them made by a seeded
// generator, so that each run is the same.

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

void run(const std::string& input)
{
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

std::string mutated(std::string input, std::mt19937& random)
{
    static constexpr std::string_view pieces[] = {
        "1",  "2",  "3", "0",   "59",    "60",    "-",     "+",       ".",  "e",     "e-",   "\n",        " ",
        "\t", "\r", "x", "nan", "32767", "32768", "65537", "29.9999", "30", "1e-45", "1e39", "0000000000"};
    const int edits = 1 + static_cast<int>(random() % 8);
    for (int edit = 0; edit < edits; ++edit) {
        const std::size_t at = input.empty() ? 0 : random() % (input.size() + 1);
        if (random() % 3 == 0 && !input.empty()) {
            input.erase(std::min(at, input.size() - 1), 1 + random() % 4);
        } else {
            input.insert(at, pieces[random() % std::size(pieces)]);
        }
    }
    return input;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> sessions;
    for (int argument = 1; argument < argc; ++argument) {
        std::ifstream file(argv[argument], std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        sessions.push_back(text.str());
        run(sessions.back());
    }
    std::mt19937 random(20261222);
    constexpr int variants = 200000;
    for (int variant = 0; variant < variants && !sessions.empty(); ++variant) {
        run(mutated(sessions[static_cast<std::size_t>(variant) % sessions.size()], random));
    }
    std::printf("%zu sessions and %d variants ran clean\n", sessions.size(), sessions.empty() ? 0 : variants);
    return sessions.empty() ? 1 : 0;
}
