#include "Component.h"

#include <algorithm>

namespace vcl {

const TClassInfo TPersistent::ClassInfo{.Name = L"TPersistent", .Parent = &TObject::ClassInfo};
const TClassInfo TComponent::ClassInfo{.Name = L"TComponent", .Parent = &TPersistent::ClassInfo};

TComponent::TComponent(TComponent* owner) : owner_(owner) {
  if (owner_) owner_->components_.emplace_back(this);
}

TComponent::~TComponent() {
  DestroyComponents();
  // Destroyed by someone other than the owner's teardown (a construction that failed half-way):
  // the owner must forget it without deleting it a second time.
  if (owner_) owner_->Release(this).release();
}

void TComponent::DestroyComponent(TComponent* component) {
  std::unique_ptr<TComponent> owned = Release(component);
  if (owned) owned->owner_ = nullptr;
}

bool TComponent::SetParentComponent(TComponent*) {
  return true;
}

void TComponent::DestroyComponents() {
  while (!components_.empty()) {
    std::unique_ptr<TComponent> last = std::move(components_.back());
    components_.pop_back();
    last->owner_ = nullptr;
  }
}

std::unique_ptr<TComponent> TComponent::Release(TComponent* component) {
  auto it = std::find_if(components_.begin(), components_.end(),
                         [component](const auto& c) { return c.get() == component; });
  if (it == components_.end()) return nullptr;
  std::unique_ptr<TComponent> owned = std::move(*it);
  components_.erase(it);
  return owned;
}

}  // namespace vcl
