// The classes that a stored layout may name: the platform's standard controls, registered by the
// application object as it is made.
#pragma once

namespace vcl {

void RegisterStandardClasses();

}  // namespace vcl
