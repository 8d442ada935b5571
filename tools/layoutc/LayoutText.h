// The text form of a stored layout, as written by hand in resources/*.layout, and its parser.
//
//   // Comments run from "//" to the end of the line.
//   Form1 : TForm1 {                  component: name ":" class "{" properties children "}"
//     Left = 368                      integer, 32-bit signed ("-11" too)
//     Visible = False                 boolean: True or False
//     Caption = "Form1"               string: UTF-8, escapes \" \\ \n \r \t and \u{3042}
//     Color = clBtnFace               identifier
//     BorderIcons = [biSystemMenu]    set of identifiers, "[]" for the empty set
//     Font.Height = -11               a property of a sub-object: a dotted name
//     Panel1 : TPanel { ... }         children follow the properties
//   }
//
// The file holds exactly one component, the root. Whitespace and line breaks separate tokens and
// mean nothing else. Names are ASCII identifiers of at most 255 characters; components nest at
// most as deep as the binary form allows. A UTF-8 byte-order mark at the start is skipped.
#pragma once

#include "LayoutValue.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace layoutc {

// A text that is not a layout; what() reads "line L, column C: why".
class ELayoutTextError : public std::runtime_error {
 public:
  ELayoutTextError(int line, int column, const std::string& why);

  [[nodiscard]] int Line() const { return line_; }
  [[nodiscard]] int Column() const { return column_; }

 private:
  int line_;
  int column_;
};

// Parses a whole layout text; raises ELayoutTextError at the first fault.
[[nodiscard]] vcl::TLayoutNode ParseLayoutText(std::string_view utf8);

}  // namespace layoutc
