#include "RtfContentCounter.h"

#include <algorithm>
#include <array>
#include <iterator>

#include <windows.h>

namespace vcl {

void TRtfContentCounter::Character(uint16_t script, bool shown) {
  EndDoubleByte();
  ++counts_.Characters;
  const uint64_t started = runs_.Add(script);
  counts_.Runs += started;
  if (shown) {
    ++paragraphCharacters_;
    layout_.Add(started, 1, counts_);
  }
}

void TRtfContentCounter::Bytes(const uint8_t* from, const uint8_t* to, bool shown) {
  EndDoubleByte();
  const auto characters = static_cast<uint64_t>(to - from);
  counts_.Characters += characters;
  if (shown) paragraphCharacters_ += characters;
  // Locals, which the bytes cannot alias, keep the loop out of memory.
  TRunTracker runs = runs_;
  uint64_t started = 0;
  for (; from < to; ++from) started += runs.Add(ScriptOfByte(*from));
  runs_ = runs;
  counts_.Runs += started;
  if (shown) layout_.Add(started, characters, counts_);
}

void TRtfContentCounter::EscapedByte(uint8_t value, bool shown) {
  if (leadByte_ != 0) {
    const char pair[2] = {static_cast<char>(leadByte_), static_cast<char>(value)};
    leadByte_ = 0;
    wchar_t unit = 0;
    const bool decoded = MultiByteToWideChar(codePage_, 0, pair, 2, &unit, 1) == 1;
    Character(decoded ? ScriptOf(unit) : 0, shown);
  } else if (IsDBCSLeadByteEx(codePage_, value)) {
    EndDoubleByte();
    leadByte_ = value;
    leadShown_ = shown;
  } else {
    Character(ScriptOfByte(value), shown);
  }
}

void TRtfContentCounter::EndDoubleByte() {
  if (leadByte_ == 0) return;
  leadByte_ = 0;
  Character(0, leadShown_);
}

void TRtfContentCounter::Tab(bool shown) {
  EndDoubleByte();
  ++counts_.Characters;
  ++counts_.Runs;
  runs_.Break();
  if (shown) {
    ++paragraphCharacters_;
    layout_.AddTab(counts_);
  }
}

void TRtfContentCounter::Paragraphs(uint64_t paragraphs) {
  EndDoubleByte();
  counts_.Paragraphs += paragraphs;
  runs_.Break();
}

void TRtfContentCounter::FormatChange(uint32_t depth) {
  runs_.Break();
  if (depth < 64) formatChangedAt_ |= uint64_t{1} << depth;
}

void TRtfContentCounter::GroupOpened(uint32_t depth) {
  EndDoubleByte();
  ++counts_.Groups;
  if (depth < 64) formatChangedAt_ &= ~(uint64_t{1} << depth);
}

// The format goes back to what it was outside the group: text after it is a new run if the group
// changed it.
void TRtfContentCounter::GroupClosing(uint32_t depth) {
  EndDoubleByte();
  if (depth >= 64 || (formatChangedAt_ >> depth) & 1) runs_.Break();
}

void TRtfContentCounter::SetCodePage(uint32_t codePage) {
  codePage_ = codePage;
  std::fill(std::begin(highByteScripts_), std::end(highByteScripts_), 0);
}

uint16_t TRtfContentCounter::ScriptOfByte(uint8_t value) {
  static const std::array<uint16_t, 0x80> kAscii = [] {
    std::array<uint16_t, 0x80> scripts{};
    for (wchar_t c = 0; c < 0x80; ++c) scripts[c] = ScriptOf(c);
    return scripts;
  }();
  if (value < 0x80) return kAscii[value];
  uint16_t& script = highByteScripts_[value - 0x80];
  if (script == 0) {
    const char byte = static_cast<char>(value);
    wchar_t unit = 0;
    const bool decoded = MultiByteToWideChar(codePage_, 0, &byte, 1, &unit, 1) == 1;
    // A byte that decodes to a character without a script is looked up again: rare.
    script = decoded ? ScriptOf(unit) : 0;
  }
  return script;
}

}  // namespace vcl
