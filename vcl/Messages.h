// The message record that the window procedure hands to a control's message processing, and the
// screen point that some messages pack into LParam.
#pragma once

#include <cstdint>

namespace vcl {

// One window message on its way through WindowProc, Dispatch and the handlers. The fields have
// the widths of the 32-bit window procedure's arguments; a handler answers through Result.
struct TMessage {
  uint32_t Msg = 0;
  int32_t WParam = 0;
  int32_t LParam = 0;
  int32_t Result = 0;

  [[nodiscard]] uint16_t LParamLo() const { return static_cast<uint16_t>(LParam & 0xFFFF); }
  [[nodiscard]] uint16_t LParamHi() const { return static_cast<uint16_t>((LParam >> 16) & 0xFFFF); }
};
static_assert(sizeof(TMessage) == 16);

// A point packed into 32 bits: x in the low half, y in the high half, each signed.
struct TSmallPoint {
  int16_t x = 0;
  int16_t y = 0;
};

// Both halves read as signed 16-bit values, so 0xFFFF is -1 and 0x8000 is -32768.
[[nodiscard]] constexpr TSmallPoint SmallPointFromLParam(int32_t lparam) {
  const auto bits = static_cast<uint32_t>(lparam);
  return {static_cast<int16_t>(bits & 0xFFFF), static_cast<int16_t>(bits >> 16)};
}

}  // namespace vcl
