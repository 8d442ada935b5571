// Failures name an enumerator rather than print its number: a test gives its enumeration a
// PrintTo that looks the name up here, and gtest prints the name wherever the value appears
// (testing::PrintToString gives it for a message of its own).
#pragma once

#include <cstddef>
#include <string>

namespace tests {

template <class TEnum>
struct TNamed {
  TEnum Value;
  const char* Name;
};

// The enumerator's name from the list, or its number when the list lacks it (an enumerator
// added since), so that no value is ever printed under another's name.
template <class TEnum, size_t N>
[[nodiscard]] std::string EnumName(TEnum value, const TNamed<TEnum> (&names)[N]) {
  for (const TNamed<TEnum>& named : names)
    if (named.Value == value) return named.Name;
  return std::to_string(static_cast<long long>(value));
}

}  // namespace tests
