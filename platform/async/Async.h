#pragma once
// The async facility in one include.
#include "platform/async/Awaitables.h"
#include "platform/async/Scheduler.h"
#include "platform/async/Task.h"
