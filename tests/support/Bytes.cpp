#include "Bytes.h"

#include <algorithm>
#include <cstdio>

namespace tests {

Bytes BytesOf(std::string_view text) {
  return Bytes(text.begin(), text.end());
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

std::string DifferenceOf(std::span<const uint8_t> got, std::span<const uint8_t> expected) {
  const auto [g, e] = std::mismatch(got.begin(), got.end(), expected.begin(), expected.end());
  if (g == got.end() && e == expected.end()) return "the same";
  std::string text = std::to_string(got.size()) + " bytes where " +
                     std::to_string(expected.size()) + " were expected";
  const auto at = static_cast<size_t>(g - got.begin());
  char byte[8];
  const auto hex = [&](auto it, auto end) {
    if (it == end) return std::string("the end");
    std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned>(*it));
    return std::string(byte);
  };
  return text + "; first difference at byte " + std::to_string(at) + ": " + hex(g, got.end()) +
         ", expected " + hex(e, expected.end());
}

std::string DifferenceOf(std::string_view got, std::string_view expected) {
  const auto bytes = [](std::string_view text) {
    return std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  };
  return DifferenceOf(bytes(got), bytes(expected));
}

}  // namespace tests
