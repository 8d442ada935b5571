// Telling RTF cut short from whole RTF: one row per document, each read in chunks of several
// sizes so that every token meets a chunk boundary somewhere, from a position past the start.
#include "RtfCutShort.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

struct TCutShortCase {
  const char* Name;
  std::string_view Document;
  bool CutShort;
};

const TCutShortCase kCases[] = {
    // Whole documents and documents cut short.
    {"whole", "{\\rtf1\\ansi a}", false},
    {"cut in the text", "{\\rtf1\\ansi a", true},
    {"cut in an inner group", "{\\rtf1 {\\b a} {\\i b", true},
    {"cut after an inner group", "{\\rtf1 {\\b a}", true},
    {"cut in a control word", "{\\rtf1 a\\pa", true},
    {"closed, then more", "{\\rtf1 a}{\\b", false},
    // The engine stops at the closing brace of the outermost group: what follows is not read.
    {"closed, then braces", "{\\rtf1\\ansi hello}{{{{", false},
    {"closed, then a line end and a control word", "{\\rtf1\\ansi hello}\r\n\\aaaa ", false},
    {"Unicode RTF cut short", "{\\urtf1 a", true},
    // Escapes: an escaped brace is text; an escaped backslash is, and the brace after it is not.
    {"escaped braces inside", "{\\rtf1 \\{ a \\}}", false},
    {"escaped closing brace only", "{\\rtf1 a \\}", true},
    {"escaped backslash, then the closing brace", "{\\rtf1 a\\\\}", false},
    {"control word right before the brace", "{\\rtf1\\b}", false},
    {"control word with a parameter before the brace", "{\\rtf1\\fs-24}", false},
    {"hex escape of a brace", "{\\rtf1 \\'7b\\'7D}", false},
    {"hex escape, cut short", "{\\rtf1 \\'7d", true},
    // Left to the engine: no certain verdict.
    {"hex escape of a non-hex byte", "{\\rtf1 \\'{x", false},
    {"binary payload", "{\\rtf1 \\bin3 {{{", false},
    {"not RTF", "hello {", false},
    {"RTF after a byte-order mark", "\xEF\xBB\xBF{\\rtf1 a", false},
    {"RTF after a space", " {\\rtf1 a", false},
    {"empty", "", false},
    {"shorter than the head", "{\\rt", false},
};

TEST(RtfCutShort, TellsCutShortFromWholeAtEveryChunkBoundary) {
  const std::string prefix = "skipped";  // the stream starts past this
  for (const TCutShortCase& row : kCases) {
    for (const size_t chunk : {size_t{6}, size_t{7}, size_t{8}, size_t{9}, size_t{64 * 1024}}) {
      const std::string bytes = prefix + std::string(row.Document);
      vcl::TBytesStream stream(bytes.data(), bytes.size());
      stream.Seek(static_cast<int64_t>(prefix.size()));
      const bool got = vcl::IsRtfCutShort(stream, chunk);
      EXPECT_EQ(got, row.CutShort) << row.Name << " (chunks of " << chunk << " bytes)";
      EXPECT_EQ(stream.Position(), static_cast<int64_t>(prefix.size()))
          << row.Name << ": the stream is put back where it was";
    }
  }
}

}  // namespace
