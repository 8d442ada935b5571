#include "SystemError.h"

#include "ErrorText.h"

namespace vcl {

std::wstring SystemErrorText(DWORD error) {
  wchar_t* buffer = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text = length ? TrimSystemMessage({buffer, length}) : std::wstring();
  LocalFree(buffer);
  return text;
}

}  // namespace vcl
