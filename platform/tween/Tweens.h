#pragma once
// The tween facility in one include.
#include "platform/tween/Ease.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Shortcuts.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweeners.h"
