// The Unicode helper's former name, still included by tests/unit/RichEditTest.cpp: it goes when
// that test includes Unicode.h.
#pragma once

#include "Unicode.h"
