#include "BareStream.h"

#include <richedit.h>

namespace experiments {

namespace {

DWORD CALLBACK ReadWhole(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* done) {
  const auto file = reinterpret_cast<HANDLE>(cookie);
  DWORD total = 0;
  while (total < static_cast<DWORD>(size)) {
    DWORD n = 0;
    if (!ReadFile(file, buffer + total, static_cast<DWORD>(size) - total, &n, nullptr)) {
      *done = 0;
      return ERROR_READ_FAULT;
    }
    if (n == 0) break;
    total += n;
  }
  *done = static_cast<LONG>(total);
  return 0;
}

DWORD CALLBACK Append(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* written) {
  reinterpret_cast<std::string*>(cookie)->append(reinterpret_cast<const char*>(buffer),
                                                 static_cast<size_t>(count));
  *written = count;
  return 0;
}

}  // namespace

DWORD StreamFileIn(HWND richEdit, HANDLE file, UINT format) {
  EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(file), 0, &ReadWhole};
  SendMessageW(richEdit, EM_STREAMIN, format, reinterpret_cast<LPARAM>(&stream));
  return stream.dwError;
}

std::string StreamOut(HWND richEdit, UINT format) {
  std::string content;
  EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&content), 0, &Append};
  SendMessageW(richEdit, EM_STREAMOUT, format, reinterpret_cast<LPARAM>(&stream));
  return content;
}

}  // namespace experiments
