#pragma once
// The engine tests' world is the headless harness; the names here keep the tests short.
#include "platform/headless/harness.hpp"

namespace pm::engine::test {

using platform::headless::Harness;
using platform::headless::NoCulture;

}  // namespace pm::engine::test
