// Descriptors for the properties that a stored layout assigns, made from a class's setters.
// Each setter thunk checks the value's kind and raises EInvalidLayout for one it cannot take.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "Object.h"

namespace vcl {

// An identifier and the value it stands for, as in an enumeration, a colour or a charset.
struct TIdent {
  std::wstring_view Name;
  int32_t Value;
};

namespace detail {
int32_t ExpectInteger(const TLayoutValue& value);
bool ExpectBoolean(const TLayoutValue& value);
const std::wstring& ExpectString(const TLayoutValue& value);
// An identifier from idents, or (where integers are allowed) a plain integer.
int32_t ExpectIdent(const TLayoutValue& value, std::span<const TIdent> idents, bool allowInteger);
// A set: each identifier's value is a bit number; the result has those bits set.
uint32_t ExpectSet(const TLayoutValue& value, std::span<const TIdent> idents);

template <class M>
struct SetterTraits;
template <class C, class A>
struct SetterTraits<void (C::*)(A)> {
  using Class = C;
  using Arg = A;
};
}  // namespace detail

template <auto Setter>
[[nodiscard]] TPropertyInfo IntProperty(std::wstring_view name) {
  using C = typename detail::SetterTraits<decltype(Setter)>::Class;
  return {name, [](TObject& self, const TLayoutValue& v) {
            (static_cast<C&>(self).*Setter)(detail::ExpectInteger(v));
          }};
}

template <auto Setter>
[[nodiscard]] TPropertyInfo BoolProperty(std::wstring_view name) {
  using C = typename detail::SetterTraits<decltype(Setter)>::Class;
  return {name, [](TObject& self, const TLayoutValue& v) {
            (static_cast<C&>(self).*Setter)(detail::ExpectBoolean(v));
          }};
}

template <auto Setter>
[[nodiscard]] TPropertyInfo StringProperty(std::wstring_view name) {
  using C = typename detail::SetterTraits<decltype(Setter)>::Class;
  return {name, [](TObject& self, const TLayoutValue& v) {
            (static_cast<C&>(self).*Setter)(detail::ExpectString(v));
          }};
}

// An enumeration (or colour, charset...) written as an identifier; AllowInteger also takes a
// number, as colours and charsets may be stored.
template <auto Setter, const auto& Idents, bool AllowInteger = false>
[[nodiscard]] TPropertyInfo IdentProperty(std::wstring_view name) {
  using Traits = detail::SetterTraits<decltype(Setter)>;
  using C = typename Traits::Class;
  using A = typename Traits::Arg;
  return {name, [](TObject& self, const TLayoutValue& v) {
            (static_cast<C&>(self).*
             Setter)(static_cast<A>(detail::ExpectIdent(v, Idents, AllowInteger)));
          }};
}

template <auto Setter, const auto& Idents>
[[nodiscard]] TPropertyInfo SetProperty(std::wstring_view name) {
  using Traits = detail::SetterTraits<decltype(Setter)>;
  using C = typename Traits::Class;
  using A = typename Traits::Arg;
  return {name, [](TObject& self, const TLayoutValue& v) {
            (static_cast<C&>(self).*Setter)(static_cast<A>(detail::ExpectSet(v, Idents)));
          }};
}

// A property whose value is a persistent object of its own (Font, HorzScrollBar): a layout
// assigns its sub-properties through a dotted name.
template <auto Getter>
[[nodiscard]] TPropertyInfo ObjectProperty(std::wstring_view name) {
  using C = typename detail::MemberTraits<decltype(Getter)>::Class;
  TPropertyInfo info{name};
  info.SubObject = [](TObject& self) -> TPersistent* { return &(static_cast<C&>(self).*Getter)(); };
  return info;
}

// An event bound by the name of a published method of the layout's root.
template <auto Setter>
[[nodiscard]] TPropertyInfo EventProperty(std::wstring_view name) {
  using C = typename detail::SetterTraits<decltype(Setter)>::Class;
  TPropertyInfo info{name};
  info.SetEvent = [](TObject& self, TNotifyEvent handler) {
    (static_cast<C&>(self).*Setter)(handler);
  };
  return info;
}

// A stored property that this platform reads and deliberately ignores (such as the resolution
// a layout was made for, when it is not scaled).
[[nodiscard]] TPropertyInfo IgnoredProperty(std::wstring_view name);

}  // namespace vcl
