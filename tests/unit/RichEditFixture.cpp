#include "RichEditFixture.h"

#include <algorithm>
#include <stdexcept>

#include <gtest/gtest.h>
#include <richedit.h>

#include "EnumName.h"
#include "Exceptions.h"
#include "RichEditEngine.h"

namespace vcl {
void PrintTo(TStreamInResult result, std::ostream* out) {
  static const tests::TNamed<TStreamInResult> kNames[] = {
      {TStreamInResult::Loaded, "Loaded"},
      {TStreamInResult::Failed, "Failed"},
      {TStreamInResult::OverBudget, "OverBudget"}};
  *out << tests::EnumName(result, kNames);
}
}  // namespace vcl

namespace tests {

TRichEditWindow NewRichEdit(DWORD style) {
  vcl::LoadRichEditLibrary();
  const HWND window = CreateWindowExW(0, L"RICHEDIT20W", L"", WS_POPUP | style, 0, 0, 400, 300,
                                      nullptr, nullptr, nullptr, nullptr);
  EXPECT_NE(window, nullptr) << "no rich-edit control";
  SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
  return TRichEditWindow(window);
}

std::wstring TextOf(HWND richEdit) {
  GETTEXTLENGTHEX lengthOf{.flags = GTL_NUMCHARS | GTL_PRECISE, .codepage = 1200};
  const auto length =
      SendMessageW(richEdit, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&lengthOf), 0);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  GETTEXTEX textOf{.cb = static_cast<DWORD>(text.size() * sizeof(wchar_t)),
                   .flags = GT_DEFAULT,
                   .codepage = 1200};
  text.resize(
      static_cast<size_t>(SendMessageW(richEdit, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&textOf),
                                       reinterpret_cast<LPARAM>(text.data()))));
  return text;
}

LPARAM Pack(int x, int y) {
  return static_cast<LPARAM>((static_cast<uint32_t>(y) & 0xFFFF) << 16 |
                             (static_cast<uint32_t>(x) & 0xFFFF));
}

size_t TFailingStream::Read(void* buffer, size_t count) {
  if (position_ >= failAt_) Fail();
  const size_t n = std::min({count, bytes_.size() - position_, failAt_ - position_});
  std::copy_n(bytes_.data() + position_, n, static_cast<uint8_t*>(buffer));
  position_ += n;
  return n;
}

int64_t TFailingStream::Seek(int64_t position) {
  position_ = static_cast<size_t>(position);
  return position;
}

void TFailingStream::Fail() const {
  switch (failure_) {
    case TFailure::ReadError:
      vcl::Raise<vcl::EReadError>(L"read error");
    case TFailure::OtherException:
      throw std::runtime_error("device gone");
    case TFailure::NotAnException:
      throw 42;
  }
  throw 0;
}

TBrokenPipe::TBrokenPipe(Bytes bytes) {
  static int made = 0;
  name_ = L"\\\\.\\pipe\\rtfview-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
          std::to_wstring(++made);
  const HANDLE server =
      CreateNamedPipeW(name_.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1,
                       64 * 1024, 64 * 1024, 0, nullptr);
  if (server == INVALID_HANDLE_VALUE) throw std::runtime_error("no named pipe");
  // The writer owns the server end: it closes it once the reader has taken every byte (or has
  // closed its own end).
  writer_ = std::thread([server, bytes = std::move(bytes)] {
    if (ConnectNamedPipe(server, nullptr) || GetLastError() == ERROR_PIPE_CONNECTED) {
      size_t sent = 0;
      while (sent < bytes.size()) {
        DWORD n = 0;
        if (!WriteFile(server, bytes.data() + sent, static_cast<DWORD>(bytes.size() - sent), &n,
                       nullptr))
          break;
        sent += n;
      }
      FlushFileBuffers(server);
    }
    CloseHandle(server);
  });
}

TBrokenPipe::~TBrokenPipe() {
  // A writer still waiting for its reader gets one, so that it ends.
  const HANDLE reader =
      CreateFileW(name_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (reader != INVALID_HANDLE_VALUE) CloseHandle(reader);
  writer_.join();
}

}  // namespace tests
