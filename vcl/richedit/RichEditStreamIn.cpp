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
  TContentCosts Costs;
  uint64_t Limit = UINT64_MAX;

  explicit TBudget(const TStreamInOptions& options)
      : Costs(options.Costs ? *options.Costs : ContentCostsForThisEngine()) {
    if (Costs.Measured())
      Limit = options.MemoryBudget != 0 ? options.MemoryBudget : StreamInMemoryBudget();
  }
  [[nodiscard]] bool Admits(const TContentCounts& counts) const {
    return (Limit == UINT64_MAX || Costs.Of(counts) <= Limit) && Costs.LaysOut(counts);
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
  if (reader.Failure != 0) return reader.Failure;
  try {
    reader.Failure = reader.Fill(buffer, static_cast<size_t>(std::max<LONG>(size, 0)), done);
  } catch (...) {
    reader.Failure = kReadFailed;
  }
  if (reader.Failure != 0) *done = 0;
  return reader.Failure;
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
  if (options.Counted) *options.Counted = reader.Counts;
  if (reader.Failure == kOverBudget) return TStreamInResult::OverBudget;
  return editStream.dwError == 0 && reader.Failure == 0 ? TStreamInResult::Loaded
                                                        : TStreamInResult::Failed;
}

// Hands the control the stream's bytes, or what the filter makes of them: each chunk of the
// stream goes through the filter, whose output waits here until the control asks for it. Only the
// filter's output for one chunk is held at a time.
struct TRtfReader {
  TStream& Stream;
  const TRtfChunkFilter& Filter;
  size_t ChunkSize;
  TBudget Budget;
  TContentCounts Counts;
  DWORD Failure = 0;
  std::vector<uint8_t> Chunk = std::vector<uint8_t>(Filter ? ChunkSize : 0);
  std::string Filtered;  // handed over from offset on
  size_t Offset = 0;
  bool Ended = false;

  // Fills the control's buffer: it tells RTF from other text by the first chunk alone, and takes
  // a first chunk shorter than "{\rtf" for text that is not RTF.
  DWORD Fill(BYTE* buffer, size_t size, LONG* done) {
    size_t n = 0;
    while (n < size) {
      if (!Filter) {
        const size_t read = Stream.Read(buffer + n, std::min(size - n, ChunkSize));
        if (read == 0) break;
        n += read;
        continue;
      }
      if (Offset == Filtered.size()) {
        if (Ended) break;
        if (const DWORD failed = FilterNextChunk(); failed != 0) return failed;
        continue;
      }
      const size_t take = std::min(size - n, Filtered.size() - Offset);
      std::copy_n(Filtered.data() + Offset, take, buffer + n);
      Offset += take;
      n += take;
    }
    *done = static_cast<LONG>(n);
    return 0;
  }

  DWORD FilterNextChunk() {
    Filtered.clear();
    Offset = 0;
    const size_t read = Stream.Read(Chunk.data(), Chunk.size());
    if (read == 0) Ended = true;
    const bool accepted = Filter({Chunk.data(), read}, Filtered, Counts);
    const DWORD failed = !accepted ? kRejected : !Budget.Admits(Counts) ? kOverBudget : 0;
    if (failed != 0) Filtered.clear();  // nothing of a refused chunk reaches the control
    return failed;
  }
};

// Decodes the stream's bytes and hands the control UTF-16 text in chunks of even size.
struct TPlainTextReader {
  TStream& Stream;
  TIncrementalDecoder Decoder;
  size_t ChunkSize;
  TBudget Budget;
  std::vector<uint8_t> Bytes = std::vector<uint8_t>(ChunkSize);
  std::wstring Text;  // decoded, not yet handed over from offset on
  size_t Offset = 0;
  bool Ended = false;
  TPlainTextCounter Counter;
  TContentCounts Counts;
  DWORD Failure = 0;

  // Decodes another chunk of the stream, dropping the text already handed over.
  void Decode() {
    Text.erase(0, Offset);
    Offset = 0;
    const size_t n = Stream.Read(Bytes.data(), Bytes.size());
    if (n == 0) {
      Decoder.Finish(Text);
      Ended = true;
    } else {
      Decoder.Decode({Bytes.data(), n}, Text);
    }
  }

  DWORD Fill(BYTE* buffer, size_t size, LONG* done) {
    // Two units ahead, so that the last one handed over can be checked against the next.
    while (!Ended && Text.size() - Offset < 2) Decode();
    const size_t available = Text.size() - Offset;
    size_t count = std::min(available, size / sizeof(wchar_t));
    if (count == 0 && available > 0) return kReadFailed;  // a buffer too small for one unit
    // Keep CR LF within one chunk: Wine's engine makes a CR that ends one chunk and an LF that
    // starts the next two paragraph breaks. A surrogate pair stays together too, so that no
    // chunk ends in half a character.
    if (count >= 2 && (count < available || !Ended)) {
      const wchar_t last = Text[Offset + count - 1];
      if (last == L'\r' || IsHighSurrogate(last)) --count;
    }
    Counter.Count({Text.data() + Offset, count});
    Counts = Counter.Counts();
    if (!Budget.Admits(Counts)) return kOverBudget;
    std::copy_n(Text.data() + Offset, count, reinterpret_cast<wchar_t*>(buffer));
    Offset += count;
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
  TRtfReader reader{.Stream = stream,
                    .Filter = filter,
                    .ChunkSize = std::max<size_t>(options.ChunkSize, 1),
                    .Budget = TBudget(options)};
  if (SendMessageW(richEdit, EM_GETLIMITTEXT, 0, 0) < kRichEditTextLimit)
    SendMessageW(richEdit, EM_EXLIMITTEXT, 0, kRichEditTextLimit);
  return StreamIn(richEdit, SF_RTF, reader, options);
}

TStreamInResult StreamInPlainText(HWND richEdit, TStream& stream, TTextEncoding encoding,
                                  const TStreamInOptions& options) {
  TPlainTextReader reader{.Stream = stream,
                          .Decoder = TIncrementalDecoder(encoding, options.CodePage),
                          .ChunkSize = std::max<size_t>(options.ChunkSize, 1),
                          .Budget = TBudget(options)};
  return StreamIn(richEdit, SF_TEXT | SF_UNICODE, reader, options);
}

}  // namespace vcl
