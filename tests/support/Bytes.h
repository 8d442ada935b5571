// Bytes as the tests hand them to streams and decoders: made from text, joined from parts, and
// compared in words that say where two of them part.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tests {

using Bytes = std::vector<uint8_t>;

[[nodiscard]] Bytes BytesOf(std::string_view text);
[[nodiscard]] Bytes Concat(std::initializer_list<Bytes> parts);

// "the same" when got equals expected, else how they differ: their sizes and the first byte that
// is not the same; for a failure message where printing both would bury it.
[[nodiscard]] std::string DifferenceOf(std::span<const uint8_t> got,
                                       std::span<const uint8_t> expected);
[[nodiscard]] std::string DifferenceOf(std::string_view got, std::string_view expected);

}  // namespace tests
