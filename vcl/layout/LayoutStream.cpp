#include "LayoutStream.h"

#include "Consts.h"
#include "ErrorText.h"
#include "Exceptions.h"
#include "Unicode.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace vcl {

void RaiseInvalidLayout(std::wstring_view detail) {
  Raise<EInvalidLayout>(Format(consts::SInvalidLayout, {detail}));
}

namespace {

enum TValueTag : uint8_t {
  kTagInteger = 0x01,
  kTagFalse = 0x02,
  kTagTrue = 0x03,
  kTagString = 0x04,
  kTagIdentifier = 0x05,
  kTagSet = 0x06,
};
constexpr uint8_t kEnd = 0x00;

bool IsIdentifierStart(wchar_t c) {
  return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || c == L'_';
}
bool IsIdentifierPart(wchar_t c) {
  return IsIdentifierStart(c) || (c >= L'0' && c <= L'9');
}

// True when name is an identifier, or with allowDots identifiers joined by ".".
bool IsValidName(std::wstring_view name, bool allowDots) {
  if (name.empty() || name.size() > kMaxLayoutNameLength) return false;
  bool atStart = true;
  for (const wchar_t c : name) {
    if (atStart) {
      if (!IsIdentifierStart(c)) return false;
      atStart = false;
    } else if (c == L'.' && allowDots) {
      atStart = true;
    } else if (!IsIdentifierPart(c)) {
      return false;
    }
  }
  return !atStart;
}

// Upper-case hexadecimal, at least digits long.
std::wstring Hex(uint32_t value, int digits) {
  std::wstring text;
  for (; value != 0 || digits > 0; value >>= 4, --digits)
    text.insert(text.begin(), L"0123456789ABCDEF"[value & 0xF]);
  return text;
}

std::wstring ByteCount(size_t count) {
  return std::to_wstring(count) + (count == 1 ? L" byte" : L" bytes");
}

// --- Writing ------------------------------------------------------------------------------------

class TLayoutEncoder {
 public:
  std::vector<uint8_t> Take() { return std::move(out_); }

  void Component(const TLayoutNode& node, int depth) {
    if (depth > kMaxLayoutDepth)
      Refuse(L"components nested deeper than " + std::to_wstring(kMaxLayoutDepth) + L" levels");
    Name(node.ClassName, false, L"class name");
    Name(node.Name, false, L"component name");
    for (const TLayoutProperty& property : node.Properties) {
      Name(property.Name, true, L"property name");
      Value(property.Value);
    }
    out_.push_back(kEnd);
    for (const TLayoutNode& child : node.Children) Component(child, depth + 1);
    out_.push_back(kEnd);
  }

  void Signature() {
    // Byte by byte: GCC 12 misreads a range insert into the empty vector as an overflow.
    for (const uint8_t byte : kLayoutSignature) out_.push_back(byte);
  }

 private:
  [[noreturn]] static void Refuse(const std::wstring& why) {
    Raise<EStreamError>(L"layout cannot be stored: " + why);
  }

  void Name(std::wstring_view name, bool allowDots, std::wstring_view what) {
    if (!IsValidName(name, allowDots))
      Refuse(std::wstring(what) + L" \"" + std::wstring(name) + L"\" is not an ASCII identifier" +
             (allowDots ? L" path" : L"") + L" of 1 to 255 characters");
    out_.push_back(static_cast<uint8_t>(name.size()));
    for (const wchar_t c : name) out_.push_back(static_cast<uint8_t>(c));
  }

  void UInt32(uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out_.push_back(static_cast<uint8_t>(v >> shift));
  }

  void Unit(uint32_t unit) {
    out_.push_back(static_cast<uint8_t>(unit));
    out_.push_back(static_cast<uint8_t>(unit >> 8));
  }

  // Text as UTF-16: wchar_t holds UTF-16 units on Windows and code points on the build machine.
  void Text(const std::wstring& text) {
    std::vector<char32_t> units;
    units.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
      auto c = static_cast<char32_t>(text[i]);
      if (sizeof(wchar_t) == 2 && IsHighSurrogate(c) && i + 1 < text.size() &&
          IsLowSurrogate(text[i + 1]))
        c = CodePointOfPair(c, text[++i]);
      if (!IsScalarValue(c)) Refuse(L"string holds U+" + Hex(c, 4) + L", which is not a character");
      if (c > 0xFFFF) {
        const TSurrogatePair pair = SurrogatePairOf(c);
        units.push_back(pair.High);
        units.push_back(pair.Low);
      } else {
        units.push_back(c);
      }
    }
    UInt32(static_cast<uint32_t>(units.size()));
    for (const char32_t unit : units) Unit(unit);
  }

  void Value(const TLayoutValue& value) {
    switch (value.Kind) {
      case TLayoutValue::TKind::Integer:
        out_.push_back(kTagInteger);
        UInt32(static_cast<uint32_t>(value.Integer));
        return;
      case TLayoutValue::TKind::Boolean:
        out_.push_back(value.Integer != 0 ? kTagTrue : kTagFalse);
        return;
      case TLayoutValue::TKind::String:
        out_.push_back(kTagString);
        Text(value.Text);
        return;
      case TLayoutValue::TKind::Identifier:
        out_.push_back(kTagIdentifier);
        Name(value.Text, false, L"identifier");
        return;
      case TLayoutValue::TKind::Set:
        out_.push_back(kTagSet);
        for (const std::wstring& item : value.Items) Name(item, false, L"set element");
        out_.push_back(kEnd);
        return;
    }
    Refuse(L"unknown kind of value");
  }

  std::vector<uint8_t> out_;
};

// --- Reading ------------------------------------------------------------------------------------

// Reads front to back; every read first checks what is left, so no length in the stream can make
// it read past the end or reserve more than the stream could hold.
class TLayoutDecoder {
 public:
  explicit TLayoutDecoder(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  TLayoutNode Stream() {
    if (bytes_.size() < std::size(kLayoutSignature) ||
        !std::equal(std::begin(kLayoutSignature), std::end(kLayoutSignature), bytes_.begin()))
      Fail(0, L"the stream does not begin with the signature TPF0");
    pos_ = std::size(kLayoutSignature);
    TLayoutNode root = Component(1);
    if (pos_ != bytes_.size())
      Fail(pos_, L"extra data after the root component (" + ByteCount(Left()) + L")");
    return root;
  }

 private:
  [[noreturn]] static void Fail(size_t at, const std::wstring& why) {
    RaiseInvalidLayout(L"byte " + std::to_wstring(at) + L": " + why);
  }

  size_t Left() const { return bytes_.size() - pos_; }

  void Need(size_t count, std::wstring_view what) {
    if (count > Left())
      Fail(pos_, L"the stream ends inside " + std::wstring(what) +
                     (count == 1 ? L""
                                 : L" (needs " + ByteCount(count) + L", " +
                                       std::to_wstring(Left()) + L" left)"));
  }

  uint8_t Byte(std::wstring_view what) {
    Need(1, what);
    return bytes_[pos_++];
  }

  uint32_t UInt32(std::wstring_view what) {
    Need(4, what);
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(bytes_[pos_++]) << (8 * i);
    return v;
  }

  // A name whose length byte has already been read (and is not zero).
  std::wstring NameBody(size_t at, uint8_t length, bool allowDots, std::wstring_view what) {
    Need(length, what);
    std::wstring name(bytes_.begin() + pos_, bytes_.begin() + pos_ + length);
    pos_ += length;
    if (!IsValidName(name, allowDots))
      Fail(at, std::wstring(what) + L" is not an ASCII identifier" + (allowDots ? L" path" : L""));
    return name;
  }

  std::wstring Name(bool allowDots, std::wstring_view what) {
    const size_t at = pos_;
    const uint8_t length = Byte(what);
    if (length == kEnd) Fail(at, std::wstring(what) + L" is empty");
    return NameBody(at, length, allowDots, what);
  }

  std::wstring Text() {
    const size_t at = pos_;
    const uint32_t count = UInt32(L"a string's length");
    if (count > Left() / 2)
      Fail(at, L"a string of " + std::to_wstring(count) + L" characters runs past the end (" +
                   ByteCount(Left()) + L" left)");
    std::wstring text;
    text.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
      const uint32_t unit = Unit();
      if (IsHighSurrogate(unit) && i + 1 < count) {
        const uint32_t low = Unit();
        if (!IsLowSurrogate(low)) Fail(pos_ - 4, L"unpaired surrogate U+" + Hex(unit, 4));
        ++i;
        AppendCodePoint(text, CodePointOfPair(unit, low));
        continue;
      }
      if (IsSurrogate(unit)) Fail(pos_ - 2, L"unpaired surrogate U+" + Hex(unit, 4));
      text += static_cast<wchar_t>(unit);
    }
    return text;
  }

  uint32_t Unit() {
    const uint32_t unit = bytes_[pos_] | (static_cast<uint32_t>(bytes_[pos_ + 1]) << 8);
    pos_ += 2;
    return unit;
  }

  TLayoutValue Value(const std::wstring& property) {
    const size_t at = pos_;
    switch (const uint8_t tag = Byte(L"the value of " + property)) {
      case kTagInteger:
        return TLayoutValue::Int(static_cast<int32_t>(UInt32(L"an integer")));
      case kTagFalse:
        return TLayoutValue::Bool(false);
      case kTagTrue:
        return TLayoutValue::Bool(true);
      case kTagString:
        return TLayoutValue::Str(Text());
      case kTagIdentifier:
        return TLayoutValue::Ident(Name(false, L"an identifier"));
      case kTagSet: {
        std::vector<std::wstring> items;
        for (;;) {
          const size_t itemAt = pos_;
          const uint8_t length = Byte(L"a set");
          if (length == kEnd) break;
          items.push_back(NameBody(itemAt, length, false, L"a set element"));
        }
        return TLayoutValue::SetOf(std::move(items));
      }
      default:
        Fail(at, L"unknown value tag 0x" + Hex(tag, 2) + L" for " + property);
    }
  }

  TLayoutNode Component(int depth) {
    if (depth > kMaxLayoutDepth)
      Fail(pos_, L"components nested deeper than " + std::to_wstring(kMaxLayoutDepth) + L" levels");
    TLayoutNode node;
    node.ClassName = Name(false, L"a class name");
    node.Name = Name(false, L"a component name");
    for (;;) {
      const size_t at = pos_;
      const uint8_t length = Byte(L"the properties of " + node.Name);
      if (length == kEnd) break;
      std::wstring name = NameBody(at, length, true, L"a property name");
      TLayoutValue value = Value(name);
      node.Properties.push_back({std::move(name), std::move(value)});
    }
    for (;;) {
      Need(1, L"the children of " + node.Name);
      if (bytes_[pos_] == kEnd) {
        ++pos_;
        break;
      }
      node.Children.push_back(Component(depth + 1));
    }
    return node;
  }

  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
};

}  // namespace

std::vector<uint8_t> WriteLayout(const TLayoutNode& root) {
  TLayoutEncoder encoder;
  encoder.Signature();
  encoder.Component(root, 1);
  return encoder.Take();
}

TLayoutNode ReadLayout(std::span<const uint8_t> bytes) {
  return TLayoutDecoder(bytes).Stream();
}

}  // namespace vcl
