#include "RichEditStreamIn.h"

#include <richedit.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vcl {

// The costs in the header were measured under Wine 8.0 (bench/StreamInMemoryCost) by streaming
// documents of repeated pieces into an empty control without word wrap and reading the fall in
// free address space (GlobalMemoryStatusEx) per piece:
//   a character 25 bytes (26 per byte in lines of 1000 letters), a paragraph break 1690, a new
//   run 750 (2430 for a one-letter line, 2580 for eight letters, 4520 for 78);
//   RTF: "\par " 1690 bytes (338 per byte), "\b a\b0 a" 1490, "\line " 1070, "\'82\'a0"
//   1500, "\u12354?" 34, groups "{}" and ignored destinations nothing.
// So the cost lies in paragraphs and runs more than in characters: per byte of the file, lines
// of one letter cost 32 times what lines of a thousand do. The estimate takes the worst case of
// each; the quarter of free space left out of the budget is the margin for the rest.
// At scale, in a process of 2 GB: lines of one letter load up to 1.7 MB and fail at 1.9 MB;
// lines of 78 letters load at 23 MB and fail at 25 MB; with the large-address-aware flag (4 GB
// under Wine) 45 MB of such lines load, and without any budget 60 MB loaded in 3.4 GB.
// A control that wraps words costs more for long paragraphs (each extra row of a paragraph of
// 1000 letters took 14 KB), which the estimate does not cover.
// Wine computes the free figure from committed memory and refreshes it at most once a second.

namespace {

// What a failing callback returns; the control reports it in EDITSTREAM.dwError.
constexpr DWORD kReadFailed = ERROR_READ_FAULT;
constexpr DWORD kRejected = ERROR_INVALID_DATA;
constexpr DWORD kOverBudget = ERROR_NOT_ENOUGH_MEMORY;

// The address space of a 32-bit process without the large-address-aware flag, should the
// system fail to say how much is free.
constexpr uint64_t kFallbackAddressSpace = uint64_t{2} << 30;

[[nodiscard]] bool IsHighSurrogate(wchar_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}

[[nodiscard]] uint64_t BudgetOf(const TStreamInOptions& options) {
  return options.MemoryBudget != 0 ? options.MemoryBudget : StreamInMemoryBudget();
}

// The control's stream callback: fills its buffer from the reader. Nothing may unwind through
// the control, so every exception (EReadError from the stream, or any other) is caught here
// and recorded; the non-zero result ends the stream with an error.
template <class Reader>
DWORD CALLBACK Callback(DWORD_PTR cookie, BYTE* buffer, LONG size, LONG* done) {
  auto& reader = *reinterpret_cast<Reader*>(cookie);
  *done = 0;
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
[[nodiscard]] bool StreamIn(HWND richEdit, UINT format, Reader& reader) {
  EDITSTREAM editStream{.dwCookie = reinterpret_cast<DWORD_PTR>(&reader),
                        .dwError = 0,
                        .pfnCallback = &Callback<Reader>};
  SendMessageW(richEdit, EM_STREAMIN, format, reinterpret_cast<LPARAM>(&editStream));
  return editStream.dwError == 0 && reader.failure == 0;
}

// Hands the stream's bytes to the control as they are, each of the control's chunks seen by the
// filter first.
struct TRtfReader {
  TStream& stream;
  const TRtfChunkFilter& filter;
  size_t chunkSize;
  uint64_t budget;
  uint64_t cost = 0;
  DWORD failure = 0;

  DWORD Fill(BYTE* buffer, size_t size, LONG* done) {
    // Fill the control's buffer: it tells RTF from other text by the first chunk alone, and
    // takes a first chunk shorter than "{\rtf" for text that is not RTF.
    size_t n = 0;
    while (n < size) {
      const size_t read = stream.Read(buffer + n, std::min(size - n, chunkSize));
      if (read == 0) break;
      n += read;
    }
    const auto controlWords = static_cast<uint64_t>(std::count(buffer, buffer + n, '\\'));
    cost += n * kControlBytesPerCharacter + controlWords * kControlBytesPerParagraph;
    if (cost > budget) return kOverBudget;
    if (n > 0 && filter && !filter({buffer, n})) return kRejected;
    *done = static_cast<LONG>(n);
    return 0;
  }
};

// Decodes the stream's bytes and hands the control UTF-16 text in chunks of even size.
struct TPlainTextReader {
  TStream& stream;
  TIncrementalDecoder decoder;
  size_t chunkSize;
  uint64_t budget;
  std::vector<uint8_t> bytes = std::vector<uint8_t>(chunkSize);
  std::wstring text;  // decoded, not yet handed over from offset on
  size_t offset = 0;
  bool ended = false;
  wchar_t lastHandedOver = 0;
  uint64_t cost = 0;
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

  // CR, LF and CR LF each make one paragraph.
  [[nodiscard]] uint64_t CostOf(const wchar_t* units, size_t count) {
    uint64_t paragraphs = 0;
    for (size_t i = 0; i < count; ++i) {
      if (units[i] == L'\r' || (units[i] == L'\n' && lastHandedOver != L'\r')) ++paragraphs;
      lastHandedOver = units[i];
    }
    return count * kControlBytesPerCharacter + paragraphs * kControlBytesPerParagraph;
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
    cost += CostOf(text.data() + offset, count);
    if (cost > budget) return kOverBudget;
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
  return free / 4 * 3;
}

bool StreamInRtf(HWND richEdit, TStream& stream, const TRtfChunkFilter& filter,
                 const TStreamInOptions& options) {
  TRtfReader reader{.stream = stream,
                    .filter = filter,
                    .chunkSize = std::max<size_t>(options.ChunkSize, 1),
                    .budget = BudgetOf(options)};
  const auto limit = static_cast<LPARAM>(
      std::min<uint64_t>(reader.budget / kControlBytesPerCharacter, 0x7FFFFFFE));
  if (SendMessageW(richEdit, EM_GETLIMITTEXT, 0, 0) < limit)
    SendMessageW(richEdit, EM_EXLIMITTEXT, 0, limit);
  return StreamIn(richEdit, SF_RTF, reader);
}

bool StreamInPlainText(HWND richEdit, TStream& stream, TTextEncoding encoding,
                       const TStreamInOptions& options) {
  TPlainTextReader reader{.stream = stream,
                          .decoder = TIncrementalDecoder(encoding, options.CodePage),
                          .chunkSize = std::max<size_t>(options.ChunkSize, 1),
                          .budget = BudgetOf(options)};
  return StreamIn(richEdit, SF_TEXT | SF_UNICODE, reader);
}

}  // namespace vcl
