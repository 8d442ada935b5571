#include "HostReport.h"

#include <cstdio>
#include <cstdlib>

namespace campaign {

namespace {

uint32_t ParseHex(std::string_view text) {
  return static_cast<uint32_t>(std::strtoul(std::string(text).c_str(), nullptr, 16));
}

// A value without spaces: bytes outside printable ASCII, the space and % as %XX.
std::string Escape(std::string_view text) {
  if (text.empty()) return "-";
  std::string out;
  for (unsigned char c : text) {
    if (c > 0x20 && c < 0x7F && c != '%') {
      out += static_cast<char>(c);
    } else {
      char code[4];
      std::snprintf(code, sizeof code, "%%%02X", c);
      out += code;
    }
  }
  return out;
}

std::string Unescape(std::string_view text) {
  if (text == "-") return {};
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      out += static_cast<char>(ParseHex(text.substr(i + 1, 2)));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

std::string Hex(uint32_t value) {
  char text[12];
  std::snprintf(text, sizeof text, "%08lX", static_cast<unsigned long>(value));
  return text;
}

std::string FormatReport(const THostReport& r) {
  if (r.Kind == THostReport::TKind::Crashed) {
    return "crash code=" + Hex(r.Code) + " at=" + Hex(r.Address) + " access=" + Escape(r.Access) +
           " target=" + Hex(r.Target) + " module=" + Escape(r.Module);
  }
  if (r.Kind == THostReport::TKind::Broken) return "broken detail=" + Escape(r.Detail);
  std::string streams;
  for (const TStreamCall& s : r.Streams) {
    if (!streams.empty()) streams += ',';
    streams += s.Rtf ? "rtf:" : "text:";
    streams += std::to_string(s.Error);
  }
  return "loaded streams=" + (streams.empty() ? std::string("-") : streams) +
         " length=" + std::to_string(r.Length) + " heap=" + (r.HeapValid ? "1" : "0") +
         " box=" + Escape(r.Box);
}

bool ParseReport(std::string_view line, THostReport& r) {
  r = THostReport{};
  const size_t space = line.find(' ');
  const std::string_view head = line.substr(0, space);
  if (head == "loaded")
    r.Kind = THostReport::TKind::Loaded;
  else if (head == "crash")
    r.Kind = THostReport::TKind::Crashed;
  else if (head == "broken")
    r.Kind = THostReport::TKind::Broken;
  else
    return false;
  std::string_view rest = space == std::string_view::npos ? "" : line.substr(space + 1);
  while (!rest.empty()) {
    const size_t end = rest.find(' ');
    const std::string_view pair = rest.substr(0, end);
    rest = end == std::string_view::npos ? "" : rest.substr(end + 1);
    const size_t equals = pair.find('=');
    if (equals == std::string_view::npos) return false;
    const std::string_view key = pair.substr(0, equals);
    const std::string_view value = pair.substr(equals + 1);
    if (key == "streams") {
      for (std::string_view list = value == "-" ? "" : value; !list.empty();) {
        const size_t comma = list.find(',');
        const std::string_view call = list.substr(0, comma);
        list = comma == std::string_view::npos ? "" : list.substr(comma + 1);
        const size_t colon = call.find(':');
        if (colon == std::string_view::npos) return false;
        r.Streams.push_back({call.substr(0, colon) == "rtf",
                             static_cast<int32_t>(std::strtol(
                                 std::string(call.substr(colon + 1)).c_str(), nullptr, 10))});
      }
    } else if (key == "length") {
      r.Length = std::atoi(std::string(value).c_str());
    } else if (key == "heap") {
      r.HeapValid = value == "1";
    } else if (key == "box") {
      r.Box = Unescape(value);
    } else if (key == "code") {
      r.Code = ParseHex(value);
    } else if (key == "at") {
      r.Address = ParseHex(value);
    } else if (key == "access") {
      r.Access = Unescape(value);
    } else if (key == "target") {
      r.Target = ParseHex(value);
    } else if (key == "module") {
      r.Module = Unescape(value);
    } else if (key == "detail") {
      r.Detail = Unescape(value);
    }
  }
  return true;
}

std::string DescribeCrash(const THostReport& r) {
  if (r.Address == 0 && r.Access.empty()) return "exit code " + Hex(r.Code);
  std::string text = Hex(r.Code);
  if (!r.Access.empty()) text += " " + r.Access;
  if (r.Address != 0) text += " at " + Hex(r.Address);
  if (!r.Module.empty()) text += " in " + r.Module;
  if (r.Access == "read" || r.Access == "write" || r.Access == "execute")
    text += ", target " + Hex(r.Target);
  return text;
}

}  // namespace campaign
