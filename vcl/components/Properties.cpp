#include "Properties.h"

#include "Consts.h"
#include "ErrorText.h"
#include "Exceptions.h"
#include "LayoutStream.h"

namespace vcl {

namespace detail {

int32_t ExpectInteger(const TLayoutValue& value) {
  if (value.Kind != TLayoutValue::TKind::Integer) RaiseInvalidLayout(L"integer expected");
  return value.Integer;
}

bool ExpectBoolean(const TLayoutValue& value) {
  if (value.Kind != TLayoutValue::TKind::Boolean) RaiseInvalidLayout(L"True or False expected");
  return value.Integer != 0;
}

const std::wstring& ExpectString(const TLayoutValue& value) {
  if (value.Kind != TLayoutValue::TKind::String) RaiseInvalidLayout(L"string expected");
  return value.Text;
}

int32_t ExpectIdent(const TLayoutValue& value, std::span<const TIdent> idents, bool allowInteger) {
  if (allowInteger && value.Kind == TLayoutValue::TKind::Integer) return value.Integer;
  if (value.Kind != TLayoutValue::TKind::Identifier) RaiseInvalidLayout(L"identifier expected");
  for (const TIdent& ident : idents)
    if (SameIdentifier(ident.Name, value.Text)) return ident.Value;
  RaiseInvalidLayout(Format(L"unknown identifier %s", {value.Text}));
}

uint32_t ExpectSet(const TLayoutValue& value, std::span<const TIdent> idents) {
  if (value.Kind != TLayoutValue::TKind::Set) RaiseInvalidLayout(L"set expected");
  uint32_t bits = 0;
  for (const std::wstring& item : value.Items) {
    const int32_t bit = ExpectIdent(TLayoutValue::Ident(item), idents, false);
    bits |= 1u << bit;
  }
  return bits;
}

}  // namespace detail

TPropertyInfo IgnoredProperty(std::wstring_view name) {
  return {name, [](TObject&, const TLayoutValue&) {}};
}

}  // namespace vcl
