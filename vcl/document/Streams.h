// Byte streams: the abstract TStream and the file stream that documents are read through.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <windows.h>

namespace vcl {

class TStream {
 public:
  TStream() = default;
  TStream(const TStream&) = delete;
  TStream& operator=(const TStream&) = delete;
  virtual ~TStream() = default;

  // Reads up to count bytes into buffer and returns how many were read: 0 only at the end.
  // A device error raises EReadError with the system's reason, so that a failing read is never
  // mistaken for the end.
  [[nodiscard]] virtual size_t Read(void* buffer, size_t count) = 0;
  // Moves to an absolute position from the start and returns it.
  virtual int64_t Seek(int64_t position) = 0;
  [[nodiscard]] virtual int64_t Position() = 0;
  [[nodiscard]] virtual int64_t Size() = 0;
};

// A file opened for reading only, shared with readers but not writers. An open that fails raises
// EFOpenError naming the file's full path and the system's reason.
class TFileStream final : public TStream {
 public:
  explicit TFileStream(const std::wstring& fileName);
  ~TFileStream() override;

  size_t Read(void* buffer, size_t count) override;
  int64_t Seek(int64_t position) override;
  int64_t Position() override;
  int64_t Size() override;

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// A stream over bytes that someone else keeps alive.
class TBytesStream final : public TStream {
 public:
  TBytesStream(const void* data, size_t size)
      : data_(static_cast<const uint8_t*>(data)), size_(size) {}

  size_t Read(void* buffer, size_t count) override;
  int64_t Seek(int64_t position) override;
  int64_t Position() override { return position_; }
  int64_t Size() override { return static_cast<int64_t>(size_); }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t position_ = 0;
};

// The message of EFOpenError for fileName and the system error code of the failed open.
[[nodiscard]] std::wstring FileOpenErrorMessage(const std::wstring& fileName, DWORD error);

}  // namespace vcl
