// The classes of bytes that RTF's tokens are made of, as every reader of RTF here tells them
// apart: the letters of a control word (ASCII only), the digits of its parameter, the hex digits
// of \'hh.
#pragma once

#include <cstdint>

namespace vcl {

[[nodiscard]] constexpr bool IsRtfLetter(uint8_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

[[nodiscard]] constexpr bool IsRtfDigit(uint8_t c) {
  return c >= '0' && c <= '9';
}

// The value of a hex digit, or -1 for any other byte.
[[nodiscard]] constexpr int RtfHexValue(uint8_t c) {
  if (IsRtfDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace vcl
