#include "Graphics.h"

namespace vcl {

const TIdent ColorIdents[6] = {{L"clBtnFace", clBtnFace},       {L"clWindow", clWindow},
                               {L"clWindowText", clWindowText}, {L"clBlack", clBlack},
                               {L"clWhite", clWhite},           {L"clDefault", clWindow}};
const TIdent CharsetIdents[4] = {{L"ANSI_CHARSET", ANSI_CHARSET},
                                 {L"DEFAULT_CHARSET", DEFAULT_CHARSET},
                                 {L"SHIFTJIS_CHARSET", SHIFTJIS_CHARSET},
                                 {L"SYMBOL_CHARSET", SYMBOL_CHARSET}};
const TIdent FontStyleIdents[4] = {{L"fsBold", fsBold},
                                   {L"fsItalic", fsItalic},
                                   {L"fsUnderline", fsUnderline},
                                   {L"fsStrikeOut", fsStrikeOut}};

const TClassInfo TFont::ClassInfo{
    .Name = L"TFont",
    .Parent = &TPersistent::ClassInfo,
    .Properties = {
        IdentProperty<&TFont::SetCharset, CharsetIdents, true>(L"Charset"),
        IdentProperty<&TFont::SetColor, ColorIdents, true>(L"Color"),
        IntProperty<&TFont::SetHeight>(L"Height"),
        StringProperty<&TFont::SetName>(L"Name"),
        SetProperty<&TFont::SetStyle, FontStyleIdents>(L"Style"),
    }};

COLORREF ColorToRGB(TColor color) {
  if ((color & clSystemColor) == clSystemColor) return GetSysColor(color & 0xFF);
  return static_cast<COLORREF>(color);
}

TFont::~TFont() {
  FreeHandle();
}

HFONT TFont::Handle() {
  if (!handle_) {
    LOGFONTW lf{};
    lf.lfHeight = height_;
    lf.lfWeight = (style_ & (1 << fsBold)) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (style_ & (1 << fsItalic)) != 0;
    lf.lfUnderline = (style_ & (1 << fsUnderline)) != 0;
    lf.lfStrikeOut = (style_ & (1 << fsStrikeOut)) != 0;
    lf.lfCharSet = static_cast<BYTE>(charset_);
    lf.lfQuality = DEFAULT_QUALITY;
    lstrcpynW(lf.lfFaceName, name_.c_str(), LF_FACESIZE);
    handle_ = CreateFontIndirectW(&lf);
  }
  return handle_;
}

void TFont::Assign(const TFont& other) {
  charset_ = other.charset_;
  color_ = other.color_;
  height_ = other.height_;
  name_ = other.name_;
  style_ = other.style_;
  Changed();
}

void TFont::Changed() {
  FreeHandle();
  if (OnChange) OnChange();
}

void TFont::FreeHandle() {
  if (handle_) DeleteObject(handle_);
  handle_ = nullptr;
}

}  // namespace vcl
