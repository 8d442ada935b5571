// The platform's exceptions: each carries a message for the user and the code address at which
// it was raised. Portable: the build's own tools use them too.
#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <utility>

namespace vcl {

class Exception : public std::exception {
 public:
  explicit Exception(std::wstring_view message) : message_(message) {}

  [[nodiscard]] const std::wstring& Message() const { return message_; }
  [[nodiscard]] virtual std::wstring_view ClassName() const { return L"Exception"; }
  // Where Raise was called; null for an exception thrown without it.
  [[nodiscard]] const void* Address() const { return address_; }
  void SetAddress(const void* address) { address_ = address; }

  const char* what() const noexcept override { return "vcl::Exception"; }

 private:
  std::wstring message_;
  const void* address_ = nullptr;
};

#define VCL_EXCEPTION(Name, Base)                                      \
  class Name : public Base {                                           \
   public:                                                             \
    using Base::Base;                                                  \
    std::wstring_view ClassName() const override { return L## #Name; } \
  }

// The silent exception: reported by nobody.
VCL_EXCEPTION(EAbort, Exception);
VCL_EXCEPTION(EResNotFound, Exception);
VCL_EXCEPTION(EOutOfMemory, Exception);
VCL_EXCEPTION(EOutOfResources, EOutOfMemory);
VCL_EXCEPTION(EStreamError, Exception);
VCL_EXCEPTION(EFileStreamError, EStreamError);
VCL_EXCEPTION(EFOpenError, EFileStreamError);
// A read from a stream failed (a device error), which is never taken for the end of the data.
VCL_EXCEPTION(EReadError, EStreamError);
// A write to a stream failed.
VCL_EXCEPTION(EWriteError, EStreamError);
// A stored layout that is damaged, or that names a class, property, value, method or field that
// does not exist.
VCL_EXCEPTION(EInvalidLayout, EStreamError);
VCL_EXCEPTION(EInvalidOperation, Exception);

// Throws E, recording the caller's code address for the top-level report.
template <class E, class... Args>
[[noreturn]] __attribute__((noinline)) void Raise(Args&&... args) {
  E error(std::forward<Args>(args)...);
  error.SetAddress(__builtin_return_address(0));
  throw error;
}

}  // namespace vcl
