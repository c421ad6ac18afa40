// The test programs' heavy headers: the engine's set and the test framework.
#pragma once
#include "Precompiled.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
