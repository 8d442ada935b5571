#include "Streams.h"

#include <algorithm>
#include <cstring>

#include "Consts.h"
#include "ErrorText.h"
#include "Exceptions.h"
#include "SystemError.h"

namespace vcl {

namespace {

std::wstring FullPathOf(const std::wstring& fileName) {
  DWORD size = GetFullPathNameW(fileName.c_str(), 0, nullptr, nullptr);
  if (size == 0) return fileName;
  std::wstring path(size, L'\0');
  size = GetFullPathNameW(fileName.c_str(), size, path.data(), nullptr);
  path.resize(size);
  return path;
}

}  // namespace

std::wstring FileOpenErrorMessage(const std::wstring& fileName, DWORD error) {
  return Format(consts::SFOpenErrorEx, {FullPathOf(fileName), SystemErrorText(error)});
}

TFileStream::TFileStream(const std::wstring& fileName) {
  handle_ = CreateFileW(fileName.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle_ == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    Raise<EFOpenError>(FileOpenErrorMessage(fileName, error));
  }
}

TFileStream::~TFileStream() {
  CloseHandle(handle_);
}

size_t TFileStream::Read(void* buffer, size_t count) {
  DWORD read = 0;
  const DWORD want = static_cast<DWORD>(std::min<size_t>(count, 0x7FFFFFFF));
  if (!ReadFile(handle_, buffer, want, &read, nullptr))
    RaiseLastError<EReadError>(consts::SReadErrorEx);
  return read;
}

int64_t TFileStream::Seek(int64_t position) {
  LARGE_INTEGER to, now;
  to.QuadPart = position;
  if (!SetFilePointerEx(handle_, to, &now, FILE_BEGIN))
    RaiseLastError<EReadError>(consts::SReadErrorEx);
  return now.QuadPart;
}

int64_t TFileStream::Position() {
  LARGE_INTEGER zero{}, now;
  if (!SetFilePointerEx(handle_, zero, &now, FILE_CURRENT))
    RaiseLastError<EReadError>(consts::SReadErrorEx);
  return now.QuadPart;
}

int64_t TFileStream::Size() {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(handle_, &size)) RaiseLastError<EReadError>(consts::SReadErrorEx);
  return size.QuadPart;
}

size_t TBytesStream::Read(void* buffer, size_t count) {
  const size_t n = std::min(count, size_ - position_);
  std::memcpy(buffer, data_ + position_, n);
  position_ += n;
  return n;
}

int64_t TBytesStream::Seek(int64_t position) {
  position_ = static_cast<size_t>(std::clamp<int64_t>(position, 0, static_cast<int64_t>(size_)));
  return static_cast<int64_t>(position_);
}

}  // namespace vcl
