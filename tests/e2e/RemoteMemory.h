// A block of memory in another process, for what a message carries as a plain pointer there.
#pragma once

#include <cstddef>

#include <windows.h>

namespace e2e {

// Allocated in the process, freed with its wrapper.
class RemoteMemory {
 public:
  RemoteMemory(HANDLE process, size_t size);
  RemoteMemory(const RemoteMemory&) = delete;
  RemoteMemory& operator=(const RemoteMemory&) = delete;
  ~RemoteMemory();

  [[nodiscard]] void* Address() const { return address_; }
  void Write(const void* data, size_t size) const;
  void Read(void* data, size_t size) const;

 private:
  HANDLE process_;
  void* address_;
};

}  // namespace e2e
