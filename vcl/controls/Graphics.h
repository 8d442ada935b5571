// Colours and fonts.
#pragma once

#include <functional>
#include <string>

#include <windows.h>

#include "Component.h"
#include "Properties.h"

namespace vcl {

// A colour: an RGB value, or (high byte 0xFF) one of the system's colours by its index.
using TColor = int32_t;
inline constexpr TColor clSystemColor = static_cast<TColor>(0xFF000000);
inline constexpr TColor clBtnFace = clSystemColor | COLOR_BTNFACE;
inline constexpr TColor clWindow = clSystemColor | COLOR_WINDOW;
inline constexpr TColor clWindowText = clSystemColor | COLOR_WINDOWTEXT;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;

[[nodiscard]] COLORREF ColorToRGB(TColor color);
// The identifiers by which a layout names colours.
extern const TIdent ColorIdents[6];
extern const TIdent CharsetIdents[4];

enum TFontStyle : uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = uint8_t;  // a set of TFontStyle bits
extern const TIdent FontStyleIdents[4];

// A font description and the GDI font made from it, which the font owns. Height is in pixels;
// a negative height counts the character without its internal leading.
class TFont : public TPersistent {
  VCL_CLASS(TFont)
 public:
  TFont() = default;
  ~TFont() override;

  [[nodiscard]] HFONT Handle();
  void Assign(const TFont& other);

  [[nodiscard]] int32_t Charset() const { return charset_; }
  void SetCharset(int32_t value) { Change(charset_, value); }
  [[nodiscard]] TColor Color() const { return color_; }
  void SetColor(TColor value) { Change(color_, value); }
  [[nodiscard]] int32_t Height() const { return height_; }
  void SetHeight(int32_t value) { Change(height_, value); }
  [[nodiscard]] const std::wstring& Name() const { return name_; }
  void SetName(const std::wstring& value) { Change(name_, value); }
  [[nodiscard]] TFontStyles Style() const { return style_; }
  void SetStyle(TFontStyles value) { Change(style_, value); }

  // Called after each change, so that the owning control can pass the new font on.
  std::function<void()> OnChange;

 private:
  template <class T>
  void Change(T& field, const T& value) {
    if (field == value) return;
    field = value;
    Changed();
  }
  void Changed();
  void FreeHandle();

  int32_t charset_ = DEFAULT_CHARSET;
  TColor color_ = clWindowText;
  int32_t height_ = -11;
  std::wstring name_ = L"Tahoma";
  TFontStyles style_ = 0;
  HFONT handle_ = nullptr;
};

}  // namespace vcl
