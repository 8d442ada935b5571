// What a document costs the rich-edit control in address space, against what the stream-in's
// memory budget estimates. Streams a document into a fresh control without word wrap, as the
// program's editor has it, and prints what the passes counted (characters, paragraphs, runs,
// control words, groups), the estimate from Wine's costs, the fall in free address space and the
// ratio of the two.
//
//   StreamInMemoryCost piece rtf|rtf932|plain|utf8 COUNT UNIT   UNIT repeated COUNT times: in an
//       RTF document of one font (rtf932: of code page 932), or as plain text in the ANSI code
//       page or in UTF-8 after a byte-order mark; "<CR>", "<LF>" and "<TAB>" in UNIT stand for
//       those characters
//   StreamInMemoryCost file rtf|plain PATH...              each file (plain: decoded by its
//       byte-order mark, else in the ANSI code page)
//   StreamInMemoryCost budget file|piece ...               the same under the real budget
//       instead of none: whether it loads or is refused
// Run one document per process for a clean figure; the costs in vcl/richedit/ContentCost.cpp were
// taken with "piece".
#include <windows.h>

#include <richedit.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "ContentCost.h"
#include "RichEditEngine.h"
#include "RichEditStreamIn.h"
#include "RtfGuard.h"
#include "Streams.h"
#include "Unicode.h"

namespace {

// Wine refreshes this figure at most once a second, and counts committed memory only.
uint64_t FreeAddressSpace() {
  MEMORYSTATUSEX status{.dwLength = sizeof status};
  GlobalMemoryStatusEx(&status);
  return status.ullAvailVirtual;
}

// A head, a unit repeated, a tail: made on the fly, so that only the control holds them.
class TRepeatedStream final : public vcl::TStream {
 public:
  TRepeatedStream(std::string head, std::string unit, uint64_t count, std::string tail)
      : pieces_{std::move(head), std::move(unit), std::move(tail)}, count_(count) {}

  size_t Read(void* buffer, size_t count) override {
    auto* out = static_cast<char*>(buffer);
    size_t n = 0;
    while (n < count && piece_ < 3) {
      const std::string& piece = pieces_[piece_];
      const size_t take = std::min(count - n, piece.size() - taken_);
      std::memcpy(out + n, piece.data() + taken_, take);
      n += take;
      taken_ += take;
      if (taken_ == piece.size()) {
        taken_ = 0;
        if (piece_ != 1 || ++repeated_ >= count_) ++piece_;
      }
    }
    return n;
  }
  // Back to the start only.
  int64_t Seek(int64_t) override {
    piece_ = 0;
    repeated_ = 0;
    taken_ = 0;
    return 0;
  }
  int64_t Position() override { return 0; }
  int64_t Size() override { return 0; }

 private:
  std::string pieces_[3];
  uint64_t count_;
  size_t piece_ = 0;
  uint64_t repeated_ = 0;
  size_t taken_ = 0;
};

std::string Unescaped(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.substr(i, 4) == "<CR>") {
      out += '\r';
      i += 3;
    } else if (text.substr(i, 4) == "<LF>") {
      out += '\n';
      i += 3;
    } else if (text.substr(i, 5) == "<TAB>") {
      out += '\t';
      i += 4;
    } else {
      out += text[i];
    }
  }
  return out;
}

HWND NewRichEdit() {
  vcl::LoadRichEditLibrary();
  const HWND richEdit = CreateWindowExW(WS_EX_CLIENTEDGE, L"RICHEDIT20W", L"",
                                        WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL |
                                            ES_MULTILINE | ES_AUTOHSCROLL | ES_DISABLENOSCROLL,
                                        0, 0, 484, 342, nullptr, nullptr, nullptr, nullptr);
  // No word wrap, as in the program's editor: a line width of 1 (0 wraps at the window).
  SendMessageW(richEdit, EM_SETTARGETDEVICE, 0, 1);
  SendMessageW(richEdit, EM_EXLIMITTEXT, 0, vcl::kRichEditTextLimit);
  return richEdit;
}

const char* NameOf(vcl::TStreamInResult result) {
  switch (result) {
    case vcl::TStreamInResult::Loaded:
      return "loaded";
    case vcl::TStreamInResult::Failed:
      return "failed";
    case vcl::TStreamInResult::OverBudget:
      return "over the budget";
  }
  return "?";
}

// Streams the document in and prints what it cost against the estimate.
void Measure(const std::string& label, bool rtf, vcl::TStream& stream, bool underBudget) {
  const HWND richEdit = NewRichEdit();
  Sleep(1100);
  const uint64_t before = FreeAddressSpace();
  const vcl::TContentCosts costs = vcl::WineRichEditCosts();
  vcl::TContentCounts counts;
  const vcl::TStreamInOptions options{
      .MemoryBudget = underBudget ? vcl::StreamInMemoryBudget() : UINT64_MAX - 1,
      .Costs = &costs,
      .Counted = &counts};
  const DWORD start = GetTickCount();
  uint8_t head[3] = {};
  const vcl::TTextEncoding encoding =
      rtf ? vcl::TTextEncoding::Ansi
          : vcl::ProbeByteOrderMark({head, stream.Read(head, 3)}).Encoding;
  stream.Seek(0);
  const vcl::TStreamInResult result =
      rtf ? vcl::StreamInRtf(richEdit, stream, vcl::RtfGuardFilter(vcl::RtfLimitsForThisEngine()),
                             options)
          : vcl::StreamInPlainText(richEdit, stream, encoding, options);
  const DWORD elapsed = GetTickCount() - start;
  Sleep(1100);
  const uint64_t after = FreeAddressSpace();
  const auto length = SendMessageW(richEdit, WM_GETTEXTLENGTH, 0, 0);
  const auto fall = static_cast<long long>(before - after);
  const uint64_t estimate = costs.Of(counts);
  std::printf(
      "%s: %s in %lu ms, %ld in the control; %llu characters, %llu paragraphs, %llu runs, %llu "
      "control words, %llu groups; estimate %llu, fall %lld, estimate / fall %.2f\n",
      label.c_str(), NameOf(result), static_cast<unsigned long>(elapsed), static_cast<long>(length),
      static_cast<unsigned long long>(counts.Characters),
      static_cast<unsigned long long>(counts.Paragraphs),
      static_cast<unsigned long long>(counts.Runs),
      static_cast<unsigned long long>(counts.ControlWords),
      static_cast<unsigned long long>(counts.Groups), static_cast<unsigned long long>(estimate),
      fall, fall > 0 ? static_cast<double>(estimate) / static_cast<double>(fall) : 0.0);
  std::fflush(stdout);
  DestroyWindow(richEdit);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  int first = 1;
  const bool underBudget = argc > 1 && std::wcscmp(argv[1], L"budget") == 0;
  if (underBudget) ++first;
  if (argc < first + 3) {
    std::fprintf(stderr,
                 "usage: StreamInMemoryCost [budget] piece rtf|rtf932|plain|utf8 COUNT UNIT\n"
                 "       StreamInMemoryCost [budget] file rtf|plain PATH...\n");
    return 2;
  }
  const std::wstring mode = argv[first];
  const std::wstring format = argv[first + 1];
  const bool rtf = format == L"rtf" || format == L"rtf932";
  std::printf("free address space at start: %llu MB, budget %llu MB\n",
              static_cast<unsigned long long>(FreeAddressSpace() >> 20),
              static_cast<unsigned long long>(vcl::StreamInMemoryBudget() >> 20));
  if (mode == L"piece" && argc == first + 4) {
    const uint64_t count = std::wcstoull(argv[first + 2], nullptr, 10);
    const std::string unit = Unescaped(vcl::ToUtf8(argv[first + 3]));
    constexpr std::string_view kHeads[] = {
        "", "\xEF\xBB\xBF", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Tahoma;}}\\f0\\fs16 ",
        "{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fcharset128 MS Gothic;}}\\f0 "};
    const std::string_view head = kHeads[format == L"plain"    ? 0
                                         : format == L"utf8"   ? 1
                                         : format == L"rtf932" ? 3
                                                               : 2];
    const std::string_view tail = rtf ? "}" : "";
    TRepeatedStream stream(std::string(head), unit, count, std::string(tail));
    std::string label = std::to_string(count);
    label.append(" x \"").append(vcl::ToUtf8(argv[first + 3])).append("\"");
    Measure(label, rtf, stream, underBudget);
    return 0;
  }
  if (mode == L"file") {
    for (int i = first + 2; i < argc; ++i) {
      vcl::TFileStream stream(argv[i]);
      Measure(vcl::ToUtf8(argv[i]), rtf, stream, underBudget);
    }
    return 0;
  }
  return 2;
}
