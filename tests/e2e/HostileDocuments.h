// Documents built to break a reader: odd sizes, stray bytes, deep or unfinished RTF, embedded
// objects, random noise. Generated when the test runs; nothing large is kept in the source tree.
#pragma once

#include <string>
#include <vector>

#include "Encodings.h"

namespace e2e {

// "{\rtf1" followed by groups nested depth deep around a word, closed or left open.
[[nodiscard]] ByteString DeeplyNestedRtf(int depth, bool closed);
// One line of length bytes of plain letters; as RTF when rtf is set.
[[nodiscard]] ByteString SingleLine(size_t length, bool rtf);
// "{\rtf1" followed by size random bytes from the seed.
[[nodiscard]] ByteString RandomAfterRtfHeader(unsigned seed, size_t size);

// A small complete RTF document, and the lengths at which cutting it leaves it unfinished at a
// structural point: before each group's brace, control word, delimiter and text run.
[[nodiscard]] const ByteString& SmallRtf();
[[nodiscard]] std::vector<size_t> StructuralCuts(const ByteString& rtf);

}  // namespace e2e
