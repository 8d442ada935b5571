#include "ComponentBuilder.h"

#include <span>

#include <windows.h>

#include "Consts.h"
#include "ErrorText.h"
#include "Exceptions.h"
#include "LayoutStream.h"
#include "Module.h"

namespace vcl {

namespace {

// Finds the property that a dotted name ("Font.Height") leads to, and the object it belongs to.
const TPropertyInfo& ResolveProperty(TObject*& target, std::wstring_view path) {
  for (;;) {
    const size_t dot = path.find(L'.');
    const std::wstring_view name = path.substr(0, dot);
    const TPropertyInfo* info = target->ClassType()->FindProperty(name);
    if (!info) RaiseInvalidLayout(Format(L"%s has no property %s", {target->ClassName(), name}));
    if (dot == std::wstring_view::npos) return *info;
    if (!info->SubObject)
      RaiseInvalidLayout(Format(L"%s.%s has no properties", {target->ClassName(), name}));
    target = info->SubObject(*target);
    path = path.substr(dot + 1);
  }
}

void AssignProperties(TComponent& component, const TLayoutNode& node, TComponent& root) {
  for (const TLayoutProperty& property : node.Properties) {
    TObject* target = &component;
    const TPropertyInfo& info = ResolveProperty(target, property.Name);
    if (info.SetEvent) {
      if (property.Value.Kind != TLayoutValue::TKind::Identifier)
        RaiseInvalidLayout(Format(L"%s: method name expected", {property.Name}));
      const TPublishedMethod* method = root.ClassType()->FindMethod(property.Value.Text);
      if (!method)
        RaiseInvalidLayout(Format(L"%s has no method %s", {root.ClassName(), property.Value.Text}));
      info.SetEvent(*target, TNotifyEvent{&root, method->Code});
    } else if (info.Set) {
      info.Set(*target, property.Value);
    } else {
      RaiseInvalidLayout(Format(L"%s cannot be assigned", {property.Name}));
    }
  }
}

void BindField(TComponent& root, TComponent& component) {
  const TPublishedField* field = root.ClassType()->FindField(component.Name());
  if (!field) return;
  if (!component.InheritsFrom(field->FieldClass))
    RaiseInvalidLayout(Format(L"%s is not a %s", {component.Name(), field->FieldClass->Name}));
  field->Assign(root, &component);
}

void ReadChildren(TComponent& container, const TLayoutNode& node, TComponent& root);

void ReadChild(TComponent& container, const TLayoutNode& node, TComponent& root) {
  TClass cls = FindComponentClass(node.ClassName);
  if (!cls || !cls->Factory) RaiseInvalidLayout(Format(L"class %s not found", {node.ClassName}));
  TComponent* component = cls->Factory(&root);
  component->SetName(node.Name);
  if (!component->SetParentComponent(&container))
    RaiseInvalidLayout(Format(L"%s cannot hold controls", {container.Name()}));
  AssignProperties(*component, node, root);
  BindField(root, *component);
  ReadChildren(*component, node, root);
}

void ReadChildren(TComponent& container, const TLayoutNode& node, TComponent& root) {
  for (const TLayoutNode& child : node.Children) ReadChild(container, child, root);
}

}  // namespace

void ApplyLayout(TComponent& root, const TLayoutNode& layout) {
  if (!SameIdentifier(layout.ClassName, root.ClassName()))
    RaiseInvalidLayout(
        Format(L"the layout is of %s, not %s", {layout.ClassName, root.ClassName()}));
  root.SetName(layout.Name);
  AssignProperties(root, layout, root);
  ReadChildren(root, layout, root);
}

void ReadComponentResource(TComponent& root) {
  const std::wstring name(root.ClassName());
  HRSRC resource = FindResourceW(HInstance(), name.c_str(), MAKEINTRESOURCEW(10) /* RT_RCDATA */);
  HGLOBAL loaded = resource ? LoadResource(HInstance(), resource) : nullptr;
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (!data) Raise<EResNotFound>(Format(consts::SResNotFound, {name}));
  const auto* bytes = static_cast<const uint8_t*>(data);
  ApplyLayout(root, ReadLayout(std::span(bytes, SizeofResource(HInstance(), resource))));
}

}  // namespace vcl
