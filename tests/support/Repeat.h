// Long test documents made of a piece of text repeated.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tests {

// The piece, times times over.
[[nodiscard]] std::string Repeat(std::string_view piece, size_t times);

}  // namespace tests
