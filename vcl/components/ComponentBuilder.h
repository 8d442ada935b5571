// Building components from a stored layout (the tree that layout/LayoutStream.h decodes): the
// children are created by class name and owned by the root, each placed in the component that
// holds it, the stored properties are assigned in stored order, published fields and events are
// bound by name.
#pragma once

#include "Component.h"
#include "LayoutValue.h"

namespace vcl {

// Reads the RT_RCDATA resource named after root's class from the executable and applies it to
// root. Raises EResNotFound when there is none, EInvalidLayout when it is damaged or names a class,
// property, field or method that does not exist.
void ReadComponentResource(TComponent& root);

// Applies a decoded layout to root (whose class the layout's top node must name).
void ApplyLayout(TComponent& root, const TLayoutNode& layout);

}  // namespace vcl
