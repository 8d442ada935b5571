#include "RemoteMemory.h"

#include <gtest/gtest.h>

namespace e2e {

RemoteMemory::RemoteMemory(HANDLE process, size_t size)
    : process_(process),
      address_(VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE)) {
  if (!address_) ADD_FAILURE() << "cannot allocate in the program, error " << GetLastError();
}

RemoteMemory::~RemoteMemory() {
  if (address_) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
}

void RemoteMemory::Write(const void* data, size_t size) const {
  if (!address_ || !WriteProcessMemory(process_, address_, data, size, nullptr))
    ADD_FAILURE() << "cannot write into the program, error " << GetLastError();
}

void RemoteMemory::Read(void* data, size_t size) const {
  if (!address_ || !ReadProcessMemory(process_, address_, data, size, nullptr))
    ADD_FAILURE() << "cannot read from the program, error " << GetLastError();
}

}  // namespace e2e
