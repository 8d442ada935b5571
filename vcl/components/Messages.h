// The message record that the window procedure hands to a control's message processing, and the
// screen point that some messages pack into LParam.
#pragma once

#include <cstdint>
#include <type_traits>

#include <windows.h>

namespace vcl {

// One window message on its way through WindowProc, Dispatch and the handlers; a handler answers
// through Result. Each field is 32 bits wide, in the window procedure's own types where they
// have the record's signedness: the message number unsigned, LParam and Result signed. WParam is
// signed in the record and unsigned (WPARAM) in the system: it keeps the record's type, and the
// window procedure passes its bits on unchanged.
struct TMessage {
  UINT Msg = 0;
  int32_t WParam = 0;
  LPARAM LParam = 0;
  LRESULT Result = 0;

  [[nodiscard]] uint16_t LParamLo() const { return static_cast<uint16_t>(LParam & 0xFFFF); }
  [[nodiscard]] uint16_t LParamHi() const { return static_cast<uint16_t>((LParam >> 16) & 0xFFFF); }
};
static_assert(sizeof(TMessage) == 16 && std::is_unsigned_v<UINT> && std::is_signed_v<LPARAM> &&
                  std::is_signed_v<LRESULT> && sizeof(LPARAM) == 4 && sizeof(LRESULT) == 4,
              "the record's fields are those of the 32-bit window procedure");

// A point packed into 32 bits: x in the low half, y in the high half, each signed.
struct TSmallPoint {
  int16_t x = 0;
  int16_t y = 0;
};

// Both halves read as signed 16-bit values, so 0xFFFF is -1 and 0x8000 is -32768.
[[nodiscard]] constexpr TSmallPoint SmallPointFromLParam(LPARAM lparam) {
  const auto bits = static_cast<uint32_t>(lparam);
  return {static_cast<int16_t>(bits & 0xFFFF), static_cast<int16_t>(bits >> 16)};
}

}  // namespace vcl
