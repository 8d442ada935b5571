#include "RtfCutShort.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Exceptions.h"
#include "RtfCharacters.h"

namespace vcl {

namespace {

// Follows the group nesting of an RTF document chunk by chunk.
class TGroupTracker {
 public:
  enum class TVerdict { Open, Closed, Unknown };

  // Scans the next chunk; Open while the outermost group is still open.
  [[nodiscard]] TVerdict Scan(const uint8_t* p, size_t n) {
    for (const uint8_t* end = p + n; p < end; ++p) {
      const uint8_t c = *p;
      switch (state_) {
        case TState::Text:
          if (c == '\\') {
            state_ = TState::Backslash;
          } else if (c == '{') {
            ++depth_;
          } else if (c == '}' && --depth_ == 0) {
            return TVerdict::Closed;
          }
          break;
        case TState::Backslash:
          // A control symbol (\{, \}, \\ and the like) is one character.
          if (IsRtfLetter(c)) {
            word_.assign(1, static_cast<char>(c));
            state_ = TState::Word;
          } else if (c == '\'') {
            hexLeft_ = 2;
            state_ = TState::Hex;
          } else {
            state_ = TState::Text;
          }
          break;
        case TState::Hex:
          // \'hh takes two bytes whatever they are; engines differ on what else than hex
          // digits there means, so such a document gets no verdict.
          if (RtfHexValue(c) < 0) return TVerdict::Unknown;
          if (--hexLeft_ == 0) state_ = TState::Text;
          break;
        case TState::Word:
          if (IsRtfLetter(c)) {
            if (word_.size() < 4) word_ += static_cast<char>(c);
            break;
          }
          if (word_ == "bin") return TVerdict::Unknown;
          // The parameter and the delimiter count as text; a brace or backslash right after
          // the word starts the next token.
          state_ = TState::Text;
          --p;
          break;
      }
    }
    return TVerdict::Open;
  }

 private:
  enum class TState { Text, Backslash, Word, Hex };

  TState state_ = TState::Text;
  int64_t depth_ = 0;
  int hexLeft_ = 0;
  std::string word_;  // the control word's first letters, enough to tell \bin
};

// Enough of the start to recognise RTF by.
constexpr size_t kHeadSize = 6;

[[nodiscard]] bool StartsAsRtf(std::string_view head) {
  return head.starts_with("{\\rtf") || head.starts_with("{\\urtf");
}

}  // namespace

bool IsRtfCutShort(TStream& stream, size_t chunkSize) {
  const int64_t start = stream.Position();
  std::vector<uint8_t> chunk(std::max<size_t>(chunkSize, kHeadSize));
  TGroupTracker tracker;
  auto verdict = TGroupTracker::TVerdict::Open;
  bool first = true;
  try {
    for (;;) {
      size_t n = stream.Read(chunk.data(), chunk.size());
      if (first) {
        // The head must be whole to be recognised, however small the chunks.
        while (n > 0 && n < kHeadSize) {
          const size_t more = stream.Read(chunk.data() + n, chunk.size() - n);
          if (more == 0) break;
          n += more;
        }
        first = false;
        if (!StartsAsRtf({reinterpret_cast<const char*>(chunk.data()), n})) {
          verdict = TGroupTracker::TVerdict::Unknown;
          break;
        }
      }
      if (n == 0) break;
      verdict = tracker.Scan(chunk.data(), n);
      if (verdict != TGroupTracker::TVerdict::Open) break;
    }
  } catch (const EReadError&) {
    verdict = TGroupTracker::TVerdict::Unknown;  // the passes meet the error themselves
  }
  stream.Seek(start);
  return verdict == TGroupTracker::TVerdict::Open;
}

}  // namespace vcl
