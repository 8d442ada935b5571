// Telling an RTF document cut short from a whole one before the rich-edit engine sees it.
//
// Wine's engine parses a document cut short all the way to its end before it reports the error
// (0x80070026), and for megabytes of RTF that takes as long as loading them: a 5 MB file cut
// short cost 40 s of RTF parsing before the 7 s plain-text pass. Found first, by one read of the
// file, the RTF pass can fail at its first chunk, before the engine has parsed anything.
#pragma once

#include <cstddef>

#include "Streams.h"

namespace vcl {

// True when the stream, from its position to its end, holds RTF (it starts with "{\rtf" or
// "{\urtf") whose outermost group is still open at the end: a document cut short. The stream
// is read to its end and put back where it was.
// Braces escaped as \{ and \} do not count. Only a certain verdict is true: a document that uses
// \bin (whose raw payload engines read differently), one with \' not followed by two hex digits,
// or one that cannot be read to its end, is left to the engine and called whole here.
[[nodiscard]] bool IsRtfCutShort(TStream& stream, size_t chunkSize = 64 * 1024);

}  // namespace vcl
