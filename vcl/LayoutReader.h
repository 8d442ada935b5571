// The component builder's former name, still included by tests/unit/RichEditTest.cpp: it goes
// when that test includes ComponentBuilder.h.
#pragma once

#include "ComponentBuilder.h"
