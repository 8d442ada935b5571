// What a document costs the rich-edit control in address space, and whether the load budget
// keeps a huge document from crashing it. Streams generated documents (plain text or RTF, lines
// of a given number of letters) into a fresh control without word wrap and prints the fall in
// free address space per byte of the document.
//
//   StreamInMemoryCost cost plain|rtf line-length bytes...    no budget: the cost at each size
//   StreamInMemoryCost budget plain|rtf line-length bytes...  under the real budget
// Run one size per process for a clean figure.
#include <windows.h>

#include <richedit.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "RichEditStreamIn.h"
#include "Streams.h"
#include "SystemLibrary.h"

namespace {

// Wine refreshes this figure at most once a second, and counts committed memory only.
uint64_t FreeAddressSpace() {
  MEMORYSTATUSEX status{.dwLength = sizeof status};
  GlobalMemoryStatusEx(&status);
  return status.ullAvailVirtual;
}

// A document of lines of letters, made on the fly so that only the control holds it.
class TGeneratedStream final : public vcl::TStream {
 public:
  TGeneratedStream(bool rtf, uint64_t size, size_t lineLength)
      : rtf_(rtf), size_(size), lineLength_(lineLength) {}

  size_t Read(void* buffer, size_t count) override {
    auto* out = static_cast<char*>(buffer);
    size_t n = 0;
    while (n < count) {
      if (taken_ == pending_.size()) {
        taken_ = 0;
        if (!Refill()) break;
        continue;
      }
      const size_t take = std::min(count - n, pending_.size() - taken_);
      std::memcpy(out + n, pending_.data() + taken_, take);
      n += take;
      taken_ += take;
    }
    return n;
  }
  int64_t Seek(int64_t) override { return 0; }
  int64_t Position() override { return 0; }
  int64_t Size() override { return 0; }

 private:
  // The next piece: the RTF header, a line (letters and a paragraph break: CR LF in plain text,
  // \par in RTF), or the closing brace; false at the end.
  bool Refill() {
    pending_.clear();
    if (!started_) {
      started_ = true;
      if (rtf_) pending_.append("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Tahoma;}}\\f0\\fs16 ");
    } else if (made_ < size_) {
      pending_.append(lineLength_, static_cast<char>('a' + made_ % 26));
      pending_.append(rtf_ ? "\\par " : "\r\n");
      made_ += pending_.size();
    } else if (!ended_) {
      ended_ = true;
      if (rtf_) pending_.append("}");
    } else {
      return false;
    }
    return true;
  }

  bool rtf_;
  uint64_t size_;
  size_t lineLength_;
  uint64_t made_ = 0;
  bool started_ = false;
  bool ended_ = false;
  std::string pending_;
  size_t taken_ = 0;
};

HWND NewRichEdit() {
  vcl::LoadRichEditLibrary();
  const HWND richEdit = CreateWindowExW(WS_EX_CLIENTEDGE, L"RICHEDIT20W", L"",
                                        WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL |
                                            ES_MULTILINE | ES_AUTOHSCROLL | ES_DISABLENOSCROLL,
                                        0, 0, 484, 342, nullptr, nullptr, nullptr, nullptr);
  // No word wrap, as in the program's editor: a line width of 1 (0 wraps at the window).
  SendMessageW(richEdit, EM_SETTARGETDEVICE, 0, 1);
  return richEdit;
}

bool Load(HWND richEdit, bool rtf, uint64_t size, size_t lineLength, uint64_t budget) {
  TGeneratedStream stream(rtf, size, lineLength);
  const vcl::TStreamInOptions options{.MemoryBudget = budget};
  const bool loaded =
      rtf ? vcl::StreamInRtf(richEdit, stream, {}, options)
          : vcl::StreamInPlainText(richEdit, stream, vcl::TTextEncoding::Ansi, options);
  return loaded;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: %s cost|budget plain|rtf line-length bytes...\n", argv[0]);
    return 2;
  }
  const bool measureCost = std::strcmp(argv[1], "cost") == 0;
  const bool rtf = std::strcmp(argv[2], "rtf") == 0;
  std::printf("free address space at start: %llu MB\n",
              static_cast<unsigned long long>(FreeAddressSpace() >> 20));
  const size_t lineLength = std::strtoul(argv[3], nullptr, 10);
  for (int i = 4; i < argc; ++i) {
    const uint64_t size = std::strtoull(argv[i], nullptr, 10);
    const HWND richEdit = NewRichEdit();
    Sleep(1100);
    const uint64_t before = FreeAddressSpace();
    const uint64_t budget = measureCost ? ~uint64_t{0} : vcl::StreamInMemoryBudget();
    const DWORD start = GetTickCount();
    const bool loaded = Load(richEdit, rtf, size, lineLength, budget);
    const DWORD elapsed = GetTickCount() - start;
    Sleep(1100);
    const uint64_t after = FreeAddressSpace();
    const auto length = SendMessageW(richEdit, WM_GETTEXTLENGTH, 0, 0);
    std::printf(
        "%s, lines of %u, %llu bytes (budget %llu): %s, %ld in the control, %lld bytes "
        "per byte, %lu ms\n",
        rtf ? "rtf" : "plain", static_cast<unsigned>(lineLength),
        static_cast<unsigned long long>(size), static_cast<unsigned long long>(budget),
        loaded ? "loaded" : "failed", static_cast<long>(length),
        static_cast<long long>(before - after) / static_cast<long long>(size),
        static_cast<unsigned long>(elapsed));
    std::fflush(stdout);
    DestroyWindow(richEdit);
  }
  return 0;
}
