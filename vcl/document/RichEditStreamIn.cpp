#include "RichEditStreamIn.h"

#include <richedit.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Unicode.h"

namespace vcl {

// The budget rests on the costs in ContentCost.cpp. At scale, under Wine 8.0 in a
// large-address-aware process (4 GB of address space, about 4080 MB free at the start), a bare
// control without word wrap loaded 2.35 million empty lines of plain text (1690 bytes each, a
// peak of 3790 MB) and crashed on 2.5 million; the budget admits 2.37 million. A control that
// wraps words costs more for long paragraphs (each extra row of a paragraph of 1000 letters took
// 14 KB), which the estimate does not cover.
// Wine computes the free figure from committed memory and refreshes it at most once a second.

namespace {

// What a failing callback returns; the control reports it in EDITSTREAM.dwError.
constexpr DWORD kReadFailed = ERROR_READ_FAULT;
constexpr DWORD kRejected = ERROR_INVALID_DATA;
constexpr DWORD kOverBudget = ERROR_NOT_ENOUGH_MEMORY;

// The address space of a 32-bit process without the large-address-aware flag, should the
// system fail to say how much is free.
constexpr uint64_t kFallbackAddressSpace = uint64_t{2} << 30;
constexpr uint64_t kLeastReserve = uint64_t{64} << 20;

// What the reader prices the document with: no budget where the costs were never measured.
struct TBudget {
  TContentCosts costs;
  uint64_t limit = UINT64_MAX;

  explicit TBudget(const TStreamInOptions& options)
      : costs(options.Costs ? *options.Costs : ContentCostsForThisEngine()) {
    if (costs.Measured())
      limit = options.MemoryBudget != 0 ? options.MemoryBudget : StreamInMemoryBudget();
  }
  [[nodiscard]] bool Admits(const TContentCounts& counts) const {
    return limit == UINT64_MAX || costs.Of(counts) <= limit;
  }
};

// The control's stream callback: fills its buffer from the reader. Nothing may unwind through
// the control, so every exception (EReadError from the stream, or any other) is caught here
// and recorded; the non-zero result ends the stream with an error.
template <class Reader>
DWORD CALLBACK Callback(DWORD_PTR cookie, BYTE* buffer, LONG size, LONG* done) {
  auto& reader = *reinterpret_cast<Reader*>(cookie);
  *done = 0;
  // A failure stays: should the control ask again, it gets nothing more.
  if (reader.failure != 0) return reader.failure;
  try {
    reader.failure = reader.Fill(buffer, static_cast<size_t>(std::max<LONG>(size, 0)), done);
  } catch (...) {
    reader.failure = kReadFailed;
  }
  if (reader.failure != 0) *done = 0;
  return reader.failure;
}

// Runs EM_STREAMIN with the reader's callback. The pass has failed if the control reports an
// error or the reader recorded one: a failing callback must never look like a short document.
template <class Reader>
[[nodiscard]] TStreamInResult StreamIn(HWND richEdit, UINT format, Reader& reader,
                                       const TStreamInOptions& options) {
  EDITSTREAM editStream{.dwCookie = reinterpret_cast<DWORD_PTR>(&reader),
                        .dwError = 0,
                        .pfnCallback = &Callback<Reader>};
  SendMessageW(richEdit, EM_STREAMIN, format, reinterpret_cast<LPARAM>(&editStream));
  if (options.Counted) *options.Counted = reader.counts;
  if (reader.failure == kOverBudget) return TStreamInResult::OverBudget;
  return editStream.dwError == 0 && reader.failure == 0 ? TStreamInResult::Loaded
                                                        : TStreamInResult::Failed;
}

// Hands the control the stream's bytes, or what the filter makes of them: each chunk of the
// stream goes through the filter, whose output waits here until the control asks for it. Only the
// filter's output for one chunk is held at a time.
struct TRtfReader {
  TStream& stream;
  const TRtfChunkFilter& filter;
  size_t chunkSize;
  TBudget budget;
  TContentCounts counts;
  DWORD failure = 0;
  std::vector<uint8_t> chunk = std::vector<uint8_t>(filter ? chunkSize : 0);
  std::string filtered;  // handed over from offset on
  size_t offset = 0;
  bool ended = false;

  // Fills the control's buffer: it tells RTF from other text by the first chunk alone, and takes
  // a first chunk shorter than "{\rtf" for text that is not RTF.
  DWORD Fill(BYTE* buffer, size_t size, LONG* done) {
    size_t n = 0;
    while (n < size) {
      if (!filter) {
        const size_t read = stream.Read(buffer + n, std::min(size - n, chunkSize));
        if (read == 0) break;
        n += read;
        continue;
      }
      if (offset == filtered.size()) {
        if (ended) break;
        if (const DWORD failed = FilterNextChunk(); failed != 0) return failed;
        continue;
      }
      const size_t take = std::min(size - n, filtered.size() - offset);
      std::copy_n(filtered.data() + offset, take, buffer + n);
      offset += take;
      n += take;
    }
    *done = static_cast<LONG>(n);
    return 0;
  }

  DWORD FilterNextChunk() {
    filtered.clear();
    offset = 0;
    const size_t read = stream.Read(chunk.data(), chunk.size());
    if (read == 0) ended = true;
    const bool accepted = filter({chunk.data(), read}, filtered, counts);
    const DWORD failed = !accepted ? kRejected : !budget.Admits(counts) ? kOverBudget : 0;
    if (failed != 0) filtered.clear();  // nothing of a refused chunk reaches the control
    return failed;
  }
};

// Decodes the stream's bytes and hands the control UTF-16 text in chunks of even size.
struct TPlainTextReader {
  TStream& stream;
  TIncrementalDecoder decoder;
  size_t chunkSize;
  TBudget budget;
  std::vector<uint8_t> bytes = std::vector<uint8_t>(chunkSize);
  std::wstring text;  // decoded, not yet handed over from offset on
  size_t offset = 0;
  bool ended = false;
  TPlainTextCounter counter;
  TContentCounts counts;
  DWORD failure = 0;

  // Decodes another chunk of the stream, dropping the text already handed over.
  void Decode() {
    text.erase(0, offset);
    offset = 0;
    const size_t n = stream.Read(bytes.data(), bytes.size());
    if (n == 0) {
      decoder.Finish(text);
      ended = true;
    } else {
      decoder.Decode({bytes.data(), n}, text);
    }
  }

  DWORD Fill(BYTE* buffer, size_t size, LONG* done) {
    // Two units ahead, so that the last one handed over can be checked against the next.
    while (!ended && text.size() - offset < 2) Decode();
    const size_t available = text.size() - offset;
    size_t count = std::min(available, size / sizeof(wchar_t));
    if (count == 0 && available > 0) return kReadFailed;  // a buffer too small for one unit
    // Keep CR LF within one chunk: Wine's engine makes a CR that ends one chunk and an LF that
    // starts the next two paragraph breaks. A surrogate pair stays together too, so that no
    // chunk ends in half a character.
    if (count >= 2 && (count < available || !ended)) {
      const wchar_t last = text[offset + count - 1];
      if (last == L'\r' || IsHighSurrogate(last)) --count;
    }
    counter.Count({text.data() + offset, count});
    counts = counter.Counts();
    if (!budget.Admits(counts)) return kOverBudget;
    std::copy_n(text.data() + offset, count, reinterpret_cast<wchar_t*>(buffer));
    offset += count;
    *done = static_cast<LONG>(count * sizeof(wchar_t));
    return 0;
  }
};

}  // namespace

uint64_t StreamInMemoryBudget() {
  MEMORYSTATUSEX status{.dwLength = sizeof status};
  const uint64_t free =
      GlobalMemoryStatusEx(&status) ? status.ullAvailVirtual : kFallbackAddressSpace;
  const uint64_t reserve = std::max(free / 16, kLeastReserve);
  return free > reserve ? free - reserve : 0;
}

TStreamInResult StreamInRtf(HWND richEdit, TStream& stream, const TRtfChunkFilter& filter,
                            const TStreamInOptions& options) {
  TRtfReader reader{.stream = stream,
                    .filter = filter,
                    .chunkSize = std::max<size_t>(options.ChunkSize, 1),
                    .budget = TBudget(options)};
  if (SendMessageW(richEdit, EM_GETLIMITTEXT, 0, 0) < kRichEditTextLimit)
    SendMessageW(richEdit, EM_EXLIMITTEXT, 0, kRichEditTextLimit);
  return StreamIn(richEdit, SF_RTF, reader, options);
}

TStreamInResult StreamInPlainText(HWND richEdit, TStream& stream, TTextEncoding encoding,
                                  const TStreamInOptions& options) {
  TPlainTextReader reader{.stream = stream,
                          .decoder = TIncrementalDecoder(encoding, options.CodePage),
                          .chunkSize = std::max<size_t>(options.ChunkSize, 1),
                          .budget = TBudget(options)};
  return StreamIn(richEdit, SF_TEXT | SF_UNICODE, reader, options);
}

}  // namespace vcl
