// The failing streams under their former names, for the tests of the rich edit's loading that
// still use them: they live in RichEditFixture.h, and this goes when those tests include it.
#pragma once

#include "RichEditFixture.h"

namespace testing_streams {

using tests::Bytes;
using tests::TBrokenPipe;
using tests::TFailingStream;

}  // namespace testing_streams
