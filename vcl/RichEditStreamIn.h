// Streaming a document into a rich-edit control (window class "RICHEDIT20W") with EM_STREAMIN,
// a chunk at a time, so that the file is never held in memory whole. Two passes: RTF, with the
// bytes as they are, and plain text, decoded here into UTF-16.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include <windows.h>

#include "Streams.h"
#include "TextEncoding.h"

namespace vcl {

// Sees each chunk of an RTF document before the control does; returning false rejects the
// document, and the pass fails.
using TRtfChunkFilter = std::function<bool(std::span<const uint8_t> chunk)>;

// The most bytes read from the stream at a time.
inline constexpr size_t kStreamInChunkSize = 64 * 1024;

// What the control's content costs in address space, as an upper bound: every character, and
// every paragraph on top. RTF is counted before it is parsed: each byte as a character, and
// each backslash as a paragraph, since only control words and symbols make paragraphs and runs.
inline constexpr uint64_t kControlBytesPerCharacter = 34;
inline constexpr uint64_t kControlBytesPerParagraph = 2450;

struct TStreamInOptions {
  size_t ChunkSize = kStreamInChunkSize;
  // The most address space the control may take for the document, estimated with the costs
  // above; 0 means StreamInMemoryBudget() at the start of the pass.
  uint64_t MemoryBudget = 0;
  // For plain text in the ANSI code page; CP_ACP is the system's.
  UINT CodePage = CP_ACP;
};

// How much address space a document may take: three quarters of what is free now. The control
// does not fail cleanly when memory runs out, it crashes; a pass whose document is estimated to
// need more fails instead, so that the document is reported as unreadable.
[[nodiscard]] uint64_t StreamInMemoryBudget();

// Replaces the control's content with the RTF document read from the stream's position to its
// end, the bytes unconverted (EM_STREAMIN, SF_RTF). Raises the control's text limit first, if
// it is lower, to the characters that the budget admits: Windows cuts RTF at the limit (32767
// characters unless raised). Returns true when the control reports no error. A read error, a
// chunk that the filter rejects, or a document over the budget makes the pass fail; the
// control then keeps whatever it had parsed, which the caller replaces or clears.
[[nodiscard]] bool StreamInRtf(HWND richEdit, TStream& stream, const TRtfChunkFilter& filter = {},
                               const TStreamInOptions& options = {});

// Replaces the control's content with the plain text read from the stream's position to its
// end, decoded from the encoding into UTF-16 (EM_STREAMIN, SF_TEXT | SF_UNICODE). A leading
// byte-order mark is not part of the text. Returns true when the control reports no error;
// a read error or a text over the budget makes the pass fail.
[[nodiscard]] bool StreamInPlainText(HWND richEdit, TStream& stream, TTextEncoding encoding,
                                     const TStreamInOptions& options = {});

}  // namespace vcl
