/*
 * Copies the first touch on each poll, keeping the previous copy when there is none.
 */
#include "framework/input/MobileInput.h"

namespace Oskel {

bool MobileInput::ProcessTouch() {
    if (_input.TouchCount() < 1) return false;
    touch = _input.GetTouch(0);
    return true;
}

}  // namespace Oskel
