// The binary form of a stored layout, as embedded in the executable: written by the build's
// layout compiler, read back while a form is constructed. Portable C++: no window system involved,
// so the host-side tool and the program share one implementation.
//
// Format (all multi-byte numbers little-endian):
//
//   Stream     := "TPF0" Component                    nothing may follow the root component
//   Component  := Name(class) Name(component) Property* End Component* End
//   Property   := Path Value
//   Value      := 0x01 Int32                          integer, two's complement
//               | 0x02                                False
//               | 0x03                                True
//               | 0x04 Count:UInt32 Unit:UInt16*Count string, UTF-16 code units, well-formed
//               | 0x05 Name                           identifier
//               | 0x06 Name* End                      set of identifiers, in stored order
//   Name       := Length:UInt8 (1..255) then that many ASCII bytes forming an identifier:
//                 a letter or "_", then letters, digits or "_"
//   Path       := like Name, but identifiers joined by "." ("Font.Height")
//   End        := 0x00                                a name is never empty, so a zero length
//                                                     byte ends a list
//
// The form is canonical: a tree has exactly one encoding, so WriteLayout(ReadLayout(b)) == b for
// every stream that ReadLayout accepts. Components nest at most kMaxLayoutDepth levels (the root
// is level 1), which bounds the reader's recursion whatever the input.
#pragma once

#include "LayoutValue.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace vcl {

inline constexpr uint8_t kLayoutSignature[4] = {'T', 'P', 'F', '0'};
inline constexpr int kMaxLayoutDepth = 32;
inline constexpr size_t kMaxLayoutNameLength = 255;

// Encodes root and its descendants. A tree that has no encoding (an empty or non-ASCII name, an
// unpaired surrogate in a string, nesting beyond kMaxLayoutDepth) raises EStreamError, so that
// what is written can always be read back.
[[nodiscard]] std::vector<uint8_t> WriteLayout(const TLayoutNode& root);

// Raises EInvalidLayout with SInvalidLayout and the detail: the one way a layout, or what is
// built from it, is refused.
[[noreturn]] void RaiseInvalidLayout(std::wstring_view detail);

// Decodes a whole stream. Everything is checked: a stream that is truncated, damaged or hostile
// raises EInvalidLayout with SInvalidLayout and a detail saying at which byte and why it broke.
// Memory use is bounded by the stream's size and recursion by kMaxLayoutDepth.
[[nodiscard]] TLayoutNode ReadLayout(std::span<const uint8_t> bytes);

}  // namespace vcl
