// Streams that fail, for the tests of loading: one that raises after a given number of bytes,
// and a real named pipe whose writer closes its end part-way.
#pragma once

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include <windows.h>

#include "Streams.h"

namespace testing_streams {

using Bytes = std::vector<uint8_t>;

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

}  // namespace testing_streams
