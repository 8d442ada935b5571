// Streaming a document into a rich-edit control (window class "RICHEDIT20W") with EM_STREAMIN,
// a chunk at a time, so that the file is never held in memory whole. Two passes: RTF, with the
// bytes as they are, and plain text, decoded here into UTF-16.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include <windows.h>

#include "ContentCost.h"
#include "Streams.h"
#include "TextEncoding.h"

namespace vcl {

// Reads each chunk of an RTF document before the control does, appends to out what the control
// is to be given for it, and sets counts to what the engine will have built from the document so
// far; returning false rejects the document, and the pass fails. An empty chunk is the end of the
// document, for what the filter held back.
using TRtfChunkFilter =
    std::function<bool(std::span<const uint8_t> chunk, std::string& out, TContentCounts& counts)>;

// The most bytes read from the stream at a time.
inline constexpr size_t kStreamInChunkSize = 64 * 1024;

// The control's text limit while an RTF pass streams: as much as it can hold. Windows cuts RTF at
// the limit (32767 characters unless raised); Wine never does.
inline constexpr LPARAM kRichEditTextLimit = 0x7FFFFFFE;

struct TStreamInOptions {
  size_t ChunkSize = kStreamInChunkSize;
  // The most address space that the control may take for the document; 0 means
  // StreamInMemoryBudget() at the start of the pass.
  uint64_t MemoryBudget = 0;
  // What the control's content costs; null means ContentCostsForThisEngine(). Without measured
  // costs there is no budget: only the engine itself refuses a document.
  const TContentCosts* Costs = nullptr;
  // For plain text in the ANSI code page; CP_ACP is the system's.
  UINT CodePage = CP_ACP;
  // When set, receives what the pass counted of the document (RTF: what the filter counted).
  TContentCounts* Counted = nullptr;
};

enum class TStreamInResult : uint8_t {
  Loaded,      // the control reports no error
  Failed,      // the control reported an error, the filter rejected a chunk or a read failed
  OverBudget,  // the document would take more address space than the budget, or more time to lay
               // out
};

// How much address space a document may take: what is free now, less a sixteenth of it (at least
// 64 MB) for the rest of the program. The control does not fail cleanly when memory runs out, it
// crashes; a pass whose document is estimated to need more fails instead, so that the document
// is reported as unreadable.
[[nodiscard]] uint64_t StreamInMemoryBudget();

// Replaces the control's content with the RTF document read from the stream's position to its
// end (EM_STREAMIN, SF_RTF): the bytes unconverted, or what the filter makes of them. Raises the
// control's text limit first, if it is lower, to kRichEditTextLimit. A read error, a chunk that
// the filter rejects, or a document over the budget (as the filter counts it: without a filter
// there is none) makes the pass fail; the control then keeps whatever it had parsed, which the
// caller replaces or clears.
[[nodiscard]] TStreamInResult StreamInRtf(HWND richEdit, TStream& stream,
                                          const TRtfChunkFilter& filter = {},
                                          const TStreamInOptions& options = {});

// Replaces the control's content with the plain text read from the stream's position to its
// end, decoded from the encoding into UTF-16 (EM_STREAMIN, SF_TEXT | SF_UNICODE). A leading
// byte-order mark is not part of the text. A read error or a text over the budget makes the
// pass fail, the control keeping what came before.
[[nodiscard]] TStreamInResult StreamInPlainText(HWND richEdit, TStream& stream,
                                                TTextEncoding encoding,
                                                const TStreamInOptions& options = {});

}  // namespace vcl
