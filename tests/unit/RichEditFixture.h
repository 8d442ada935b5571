// What the tests of the rich edit share: a bare rich-edit control and its text, an editor on a
// form set up as the program sets up its own, a screen point packed as a message's LParam, and
// streams that fail part-way (one that raises after a given number of bytes, and a real named
// pipe whose writer closes its end).
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include <windows.h>

#include "Bytes.h"
#include "ComCtrls.h"
#include "EditorSetup.h"
#include "Forms.h"
#include "Streams.h"

namespace vcl {
// Failures name a pass's result.
void PrintTo(TStreamInResult result, std::ostream* out);
}  // namespace vcl

namespace tests {

// ---- A bare control ----

struct TWindowDestroyer {
  void operator()(HWND window) const { DestroyWindow(window); }
};
using TRichEditWindow = std::unique_ptr<std::remove_pointer_t<HWND>, TWindowDestroyer>;

// A fresh RICHEDIT20W control on the virtual display, in a regular font (the control's own
// default is the bold System font), destroyed with its handle.
[[nodiscard]] TRichEditWindow NewRichEdit(DWORD style = ES_MULTILINE | WS_VSCROLL | WS_HSCROLL);

// The control's text as it holds it: each paragraph ends in a single CR.
[[nodiscard]] std::wstring TextOf(HWND richEdit);

// ---- The program's editor ----

// An editor of class TEditor owned by form and set up by the program's own SetUpEditor: filling
// the form below whatever is aligned to its top, no word wrap, both scroll bars, always shown.
template <class TEditor = vcl::TRichEdit>
TEditor* AddEditor(vcl::TCustomForm& form) {
  auto* editor = new TEditor(&form);
  SetUpEditor(*editor, form);
  return editor;
}

// A screen point as a window message packs it into LParam: x in the low half, y in the high
// half, each cut to 16 bits.
[[nodiscard]] LPARAM Pack(int x, int y);

// ---- Streams that fail ----

// Serves bytes and fails once failAt bytes have been read: every read from there on throws.
class TFailingStream final : public vcl::TStream {
 public:
  enum class TFailure { ReadError, OtherException, NotAnException };

  TFailingStream(Bytes bytes, size_t failAt, TFailure failure = TFailure::ReadError)
      : bytes_(std::move(bytes)), failAt_(failAt), failure_(failure) {}

  size_t Read(void* buffer, size_t count) override;
  int64_t Seek(int64_t position) override;
  int64_t Position() override { return static_cast<int64_t>(position_); }
  int64_t Size() override { return static_cast<int64_t>(bytes_.size()); }

 private:
  [[noreturn]] void Fail() const;

  Bytes bytes_;
  size_t failAt_;
  TFailure failure_;
  size_t position_ = 0;
};

// A named pipe whose writer, on a thread of its own, sends the bytes and closes its end. Reads
// of the other end (a vcl::TFileStream on Name(), made after the pipe and gone before it) get
// the bytes, then fail: ReadFile reports ERROR_BROKEN_PIPE, as from a device that went away.
class TBrokenPipe {
 public:
  explicit TBrokenPipe(Bytes bytes);
  TBrokenPipe(const TBrokenPipe&) = delete;
  TBrokenPipe& operator=(const TBrokenPipe&) = delete;
  ~TBrokenPipe();

  [[nodiscard]] const std::wstring& Name() const { return name_; }

 private:
  std::wstring name_;
  std::thread writer_;
};

}  // namespace tests
