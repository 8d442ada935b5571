#include "Object.h"

#include <algorithm>
#include <cwctype>
#include <vector>

namespace vcl {

const TClassInfo TObject::ClassInfo{.Name = L"TObject"};

bool TClassInfo::InheritsFrom(TClass ancestor) const {
  for (TClass c = this; c; c = c->Parent)
    if (c == ancestor) return true;
  return false;
}

TMessageHandler TClassInfo::FindMessageHandler(UINT msg) const {
  for (TClass c = this; c; c = c->Parent)
    for (const TMessageEntry& entry : c->Messages)
      if (entry.Msg == msg) return entry.Handler;
  return nullptr;
}

namespace {

template <class Entry, class Member>
const Entry* FindNamed(TClass cls, Member member, std::wstring_view name) {
  for (TClass c = cls; c; c = c->Parent)
    for (const Entry& entry : c->*member)
      if (SameIdentifier(entry.Name, name)) return &entry;
  return nullptr;
}

std::vector<TClass>& Registry() {
  static std::vector<TClass> classes;
  return classes;
}

}  // namespace

const TPublishedField* TClassInfo::FindField(std::wstring_view name) const {
  return FindNamed<TPublishedField>(this, &TClassInfo::Fields, name);
}

const TPublishedMethod* TClassInfo::FindMethod(std::wstring_view name) const {
  return FindNamed<TPublishedMethod>(this, &TClassInfo::Methods, name);
}

const TPropertyInfo* TClassInfo::FindProperty(std::wstring_view name) const {
  return FindNamed<TPropertyInfo>(this, &TClassInfo::Properties, name);
}

bool SameIdentifier(std::wstring_view a, std::wstring_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](wchar_t x, wchar_t y) { return std::towlower(x) == std::towlower(y); });
}

void TObject::Dispatch(TMessage& message) {
  if (TMessageHandler handler = ClassType()->FindMessageHandler(message.Msg))
    handler(*this, message);
  else
    DefaultHandler(message);
}

void TObject::DefaultHandler(TMessage&) {}

void RegisterComponentClass(TClass cls) {
  auto& classes = Registry();
  if (std::find(classes.begin(), classes.end(), cls) == classes.end()) classes.push_back(cls);
}

TClass FindComponentClass(std::wstring_view name) {
  for (TClass cls : Registry())
    if (SameIdentifier(cls->Name, name)) return cls;
  return nullptr;
}

}  // namespace vcl
