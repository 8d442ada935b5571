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
  if (r.kind == THostReport::TKind::Crashed) {
    return "crash code=" + Hex(r.code) + " at=" + Hex(r.address) + " access=" + Escape(r.access) +
           " target=" + Hex(r.target) + " module=" + Escape(r.module);
  }
  if (r.kind == THostReport::TKind::Broken) return "broken detail=" + Escape(r.detail);
  std::string streams;
  for (const TStreamCall& s : r.streams) {
    if (!streams.empty()) streams += ',';
    streams += s.rtf ? "rtf:" : "text:";
    streams += std::to_string(s.error);
  }
  return "loaded streams=" + (streams.empty() ? std::string("-") : streams) +
         " length=" + std::to_string(r.length) + " heap=" + (r.heapValid ? "1" : "0") +
         " box=" + Escape(r.box);
}

bool ParseReport(std::string_view line, THostReport& r) {
  r = THostReport{};
  const size_t space = line.find(' ');
  const std::string_view head = line.substr(0, space);
  if (head == "loaded")
    r.kind = THostReport::TKind::Loaded;
  else if (head == "crash")
    r.kind = THostReport::TKind::Crashed;
  else if (head == "broken")
    r.kind = THostReport::TKind::Broken;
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
        r.streams.push_back({call.substr(0, colon) == "rtf",
                             static_cast<int32_t>(std::strtol(
                                 std::string(call.substr(colon + 1)).c_str(), nullptr, 10))});
      }
    } else if (key == "length") {
      r.length = std::atoi(std::string(value).c_str());
    } else if (key == "heap") {
      r.heapValid = value == "1";
    } else if (key == "box") {
      r.box = Unescape(value);
    } else if (key == "code") {
      r.code = ParseHex(value);
    } else if (key == "at") {
      r.address = ParseHex(value);
    } else if (key == "access") {
      r.access = Unescape(value);
    } else if (key == "target") {
      r.target = ParseHex(value);
    } else if (key == "module") {
      r.module = Unescape(value);
    } else if (key == "detail") {
      r.detail = Unescape(value);
    }
  }
  return true;
}

std::string DescribeCrash(const THostReport& r) {
  if (r.address == 0 && r.access.empty()) return "exit code " + Hex(r.code);
  std::string text = Hex(r.code);
  if (!r.access.empty()) text += " " + r.access;
  if (r.address != 0) text += " at " + Hex(r.address);
  if (!r.module.empty()) text += " in " + r.module;
  if (r.access == "read" || r.access == "write" || r.access == "execute")
    text += ", target " + Hex(r.target);
  return text;
}

}  // namespace campaign
