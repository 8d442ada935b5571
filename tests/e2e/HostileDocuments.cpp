#include "HostileDocuments.h"

#include <cctype>
#include <random>

namespace e2e {

ByteString DeeplyNestedRtf(int depth, bool closed) {
  ByteString out = "{\\rtf1";
  out.append(depth, '{');
  out += "deep";
  if (closed) out.append(depth, '}') += "}";
  return out;
}

ByteString SingleLine(size_t length, bool rtf) {
  ByteString out;
  out.reserve(length + 8);
  if (rtf) out = "{\\rtf1 ";
  for (size_t i = 0; i < length; ++i) out += static_cast<char>('a' + i % 26);
  if (rtf) out += "}";
  return out;
}

ByteString RandomAfterRtfHeader(unsigned seed, size_t size) {
  std::mt19937 generator(seed);
  std::uniform_int_distribution<int> byte(0, 255);
  ByteString out = "{\\rtf1";
  for (size_t i = 0; i < size; ++i) out += static_cast<char>(byte(generator));
  return out;
}

const ByteString& SmallRtf() {
  static const ByteString rtf =
      "{\\rtf1{\\fonttbl{\\f0 Tahoma;}}{\\colortbl;\\red255;}\\f0 Hi {\\b bold}\\par}";
  return rtf;
}

std::vector<size_t> StructuralCuts(const ByteString& rtf) {
  std::vector<size_t> cuts;
  for (size_t at = 1; at < rtf.size(); ++at) {
    const char c = rtf[at];
    const char before = rtf[at - 1];
    // A brace or backslash starts a new token; a letter after a delimiter starts a text run or a
    // control word's parameter ends.
    const bool token = c == '{' || c == '}' || c == '\\' || c == ';';
    const bool afterDelimiter = before == ' ' || before == ';';
    const bool parameter = std::isdigit(static_cast<unsigned char>(c)) &&
                           std::isalpha(static_cast<unsigned char>(before));
    if (token || afterDelimiter || parameter) cuts.push_back(at);
  }
  return cuts;
}

}  // namespace e2e
