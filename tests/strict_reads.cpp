// Every test runs in strict mode: a variable read before it is ever written
// stops with an error naming the object, the event and the variable, where the
// game would read a silent 0 (a misspelt name, a handler run out of order).
#include <gtest/gtest.h>

#include "engine/instance.h"

namespace {

struct StrictReads : ::testing::Environment {
    void SetUp() override { eng::Instance::strict_reads = true; }
};

[[maybe_unused]] ::testing::Environment* const strict = ::testing::AddGlobalTestEnvironment(new StrictReads);

}  // namespace
