// Components: named objects in an ownership tree. An owner destroys what it owns, last created
// first, and nothing else frees a component.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Object.h"

namespace vcl {

class TPersistent : public TObject {
  VCL_CLASS(TPersistent)
};

class TComponent : public TPersistent {
  VCL_CLASS(TComponent)
 public:
  // Registers the new component with owner, which from then on is the one to destroy it.
  explicit TComponent(TComponent* owner);
  ~TComponent() override;

  [[nodiscard]] TComponent* Owner() const { return owner_; }
  [[nodiscard]] const std::wstring& Name() const { return name_; }
  void SetName(std::wstring name) { name_ = std::move(name); }

  [[nodiscard]] size_t ComponentCount() const { return components_.size(); }
  [[nodiscard]] TComponent* Components(size_t index) const { return components_[index].get(); }

  // Destroys one owned component now (as an owner may, for one whose construction failed).
  void DestroyComponent(TComponent* component);

  // Places a component that a stored layout names inside parent: a control becomes a child of
  // parent's window (TControl overrides this); any other component stays where it is. False when
  // parent cannot hold this component.
  [[nodiscard]] virtual bool SetParentComponent(TComponent* parent);

 protected:
  // Destroys every owned component, last first. Called again by ~TComponent; classes whose
  // teardown needs their components gone first (windows before their parent window) call it
  // early in their own destructor.
  void DestroyComponents();

 private:
  std::unique_ptr<TComponent> Release(TComponent* component);

  TComponent* owner_ = nullptr;
  std::wstring name_;
  std::vector<std::unique_ptr<TComponent>> components_;
};

}  // namespace vcl
