#pragma once
#include "framework/storage/BaseStorageService.h"
#include "framework/storage/StorageProperties.h"

namespace Varnik {

// The player's sound and touch switches, kept in the save under MUSIC, SOUND and VIBRATION (1 on,
// 0 off).
class AudioSettingsStorage : public Oskel::BaseStorageService {
    OSKEL_STORAGE_PROPERTIES((Oskel::StoragePropertyBool, Music), (Oskel::StoragePropertyBool, Sound),
                             (Oskel::StoragePropertyBool, Vibration))
public:
    // What the M key does: everything off when anything plays, else everything on.
    void ToggleAll() {
        const bool on = !(Music.Value() || Sound.Value());
        Music.SetValue(on);
        Sound.SetValue(on);
    }
};

}  // namespace Varnik
