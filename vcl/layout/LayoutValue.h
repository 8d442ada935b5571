// The content of a stored layout once decoded: a tree of components, each with its class name,
// its name, its properties in stored order and its children.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vcl {

struct TLayoutValue {
  enum class TKind : uint8_t { Integer, Boolean, String, Identifier, Set };

  TKind Kind = TKind::Integer;
  int32_t Integer = 0;              // Integer; Boolean as 0 or 1
  std::wstring Text;                // String; Identifier
  std::vector<std::wstring> Items;  // Set: its identifiers

  static TLayoutValue Int(int32_t v) { return {TKind::Integer, v, {}, {}}; }
  static TLayoutValue Bool(bool v) { return {TKind::Boolean, v ? 1 : 0, {}, {}}; }
  static TLayoutValue Str(std::wstring v) { return {TKind::String, 0, std::move(v), {}}; }
  static TLayoutValue Ident(std::wstring v) { return {TKind::Identifier, 0, std::move(v), {}}; }
  static TLayoutValue SetOf(std::vector<std::wstring> v) {
    return {TKind::Set, 0, {}, std::move(v)};
  }

  friend bool operator==(const TLayoutValue&, const TLayoutValue&) = default;
};

struct TLayoutProperty {
  std::wstring Name;  // may be a path into a sub-object, such as "Font.Height"
  TLayoutValue Value;

  friend bool operator==(const TLayoutProperty&, const TLayoutProperty&) = default;
};

struct TLayoutNode {
  std::wstring ClassName;
  std::wstring Name;
  std::vector<TLayoutProperty> Properties;
  std::vector<TLayoutNode> Children;

  friend bool operator==(const TLayoutNode&, const TLayoutNode&) = default;
};

}  // namespace vcl
