// The component model's root: every object knows its class, and each class describes itself in a
// TClassInfo: its name, its parent class, how to create it from a stored layout, its
// message-handler table and its published fields, methods and properties.
#pragma once

#include <initializer_list>
#include <string_view>
#include <type_traits>

#include "LayoutValue.h"
#include "Messages.h"

namespace vcl {

class TObject;
class TPersistent;
class TComponent;
struct TClassInfo;
using TClass = const TClassInfo*;

// A handler of one message number, with the object's real class restored by the thunk.
using TMessageHandler = void (*)(TObject& self, TMessage& message);
struct TMessageEntry {
  UINT Msg;
  TMessageHandler Handler;
};

// A published method with the shape of a TNotifyEvent (the object, the sender).
using TNotifyCode = void (*)(TObject& self, TObject* sender);
struct TPublishedMethod {
  std::wstring_view Name;
  TNotifyCode Code;
};

// A published field: a component reference that the layout reader sets by name.
struct TPublishedField {
  std::wstring_view Name;
  TClass FieldClass;
  void (*Assign)(TObject& self, TComponent* value);
};

// A TNotifyEvent: an object and one of its methods, called with the object that raises it.
struct TNotifyEvent {
  TObject* Data = nullptr;
  TNotifyCode Code = nullptr;

  explicit operator bool() const { return Code != nullptr; }
  void operator()(TObject* sender) const { Code(*Data, sender); }
};

// A property that a stored layout may assign: a value (Set), a persistent sub-object
// (SubObject, as "Font" in "Font.Height") or an event bound to a published method of the
// layout's root (SetEvent). Set raises EInvalidLayout for a value it cannot take.
struct TPropertyInfo {
  std::wstring_view Name;
  void (*Set)(TObject& self, const TLayoutValue& value) = nullptr;
  TPersistent* (*SubObject)(TObject& self) = nullptr;
  void (*SetEvent)(TObject& self, TNotifyEvent handler) = nullptr;
};

// The tables are initializer lists: their arrays live as long as the static TClassInfo that
// holds them and need no destruction, so a class stays usable while windows are destroyed at
// the very end of the process.
struct TClassInfo {
  std::wstring_view Name;
  TClass Parent = nullptr;
  // Creates an instance owned by owner; null for classes that a layout cannot name.
  TComponent* (*Factory)(TComponent* owner) = nullptr;
  std::initializer_list<TMessageEntry> Messages;
  std::initializer_list<TPublishedField> Fields;
  std::initializer_list<TPublishedMethod> Methods;
  std::initializer_list<TPropertyInfo> Properties;

  [[nodiscard]] bool InheritsFrom(TClass ancestor) const;
  // Each lookup starts at this class and goes on through its ancestors, nearest first.
  [[nodiscard]] TMessageHandler FindMessageHandler(UINT msg) const;
  [[nodiscard]] const TPublishedField* FindField(std::wstring_view name) const;
  [[nodiscard]] const TPublishedMethod* FindMethod(std::wstring_view name) const;
  [[nodiscard]] const TPropertyInfo* FindProperty(std::wstring_view name) const;
};

// Declares a class's ClassInfo and the override that reports it. Goes first in the class body.
#define VCL_CLASS(Self)                      \
 public:                                     \
  static const ::vcl::TClassInfo ClassInfo;  \
  ::vcl::TClass ClassType() const override { \
    return &Self::ClassInfo;                 \
  }                                          \
                                             \
 private:

class TObject {
 public:
  static const TClassInfo ClassInfo;
  virtual TClass ClassType() const { return &ClassInfo; }

  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;

  [[nodiscard]] std::wstring_view ClassName() const { return ClassType()->Name; }
  [[nodiscard]] bool InheritsFrom(TClass ancestor) const {
    return ClassType()->InheritsFrom(ancestor);
  }

  // Calls the handler that the class's table, or an ancestor's, holds for message.Msg, nearest
  // class first; DefaultHandler when no class has one.
  void Dispatch(TMessage& message);
  virtual void DefaultHandler(TMessage& message);
};

// Identifiers (class, property, method names) compare without regard to case.
[[nodiscard]] bool SameIdentifier(std::wstring_view a, std::wstring_view b);

// Class registry: the classes that a stored layout may name, found by name.
void RegisterComponentClass(TClass cls);
[[nodiscard]] TClass FindComponentClass(std::wstring_view name);

// ---- Helpers for writing a class's ClassInfo ----

namespace detail {
template <class M>
struct MemberTraits;
template <class C, class T>
struct MemberTraits<T C::*> {
  using Class = C;
  using Type = T;
};
}  // namespace detail

// A message-table entry for a handler method: On<WM_X, &TMy::WMX>().
template <UINT Msg, auto Method>
[[nodiscard]] TMessageEntry On() {
  using C = typename detail::MemberTraits<decltype(Method)>::Class;
  return {Msg, [](TObject& self, TMessage& message) { (static_cast<C&>(self).*Method)(message); }};
}

// A published-method entry: Published<&TMyForm::FormCreate>(L"FormCreate").
template <auto Method>
[[nodiscard]] TPublishedMethod Published(std::wstring_view name) {
  using C = typename detail::MemberTraits<decltype(Method)>::Class;
  return {name, [](TObject& self, TObject* sender) { (static_cast<C&>(self).*Method)(sender); }};
}

// A published-field entry for a component pointer member: Field<&TMyForm::Panel1>(L"Panel1").
template <auto Member>
[[nodiscard]] TPublishedField Field(std::wstring_view name) {
  using Traits = detail::MemberTraits<decltype(Member)>;
  using C = typename Traits::Class;
  using T = std::remove_pointer_t<typename Traits::Type>;
  return {name, &T::ClassInfo, [](TObject& self, TComponent* value) {
            static_cast<C&>(self).*Member = static_cast<T*>(value);
          }};
}

// The factory of a class whose constructor takes the owner.
template <class T>
TComponent* NewComponent(TComponent* owner) {
  return new T(owner);
}

}  // namespace vcl
