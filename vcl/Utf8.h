// UTF-16 text as UTF-8 bytes, for terminals and test messages. Portable: the build's own tools
// use it too.
#pragma once

#include <string>
#include <string_view>

namespace vcl {

// Surrogate pairs become one four-byte sequence; an unpaired surrogate is encoded as it stands.
[[nodiscard]] std::string ToUtf8(std::wstring_view text);

}  // namespace vcl
