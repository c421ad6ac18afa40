#pragma once
#include <array>
#include <string_view>

#include "framework/audio/AudioMusic.h"
#include "framework/audio/AudioSound.h"
#include "framework/installers/ConfigAsset.h"

namespace Varnik {

// Everything in the game that makes a sound.
enum class GameSound {
    PasteEaten,
    ToothCleaned,
    CoinLanded,
    BulletFired,
    ToothHit,
    BrushHit,
    GateHit,
    GateUp,
    GateDown,
    SawHit,
    SawShattered,
    BrushFull,
    StageTransition,
    FinalToothBroken,
    LevelComplete,
    ButtonPress,
    UpgradeBought,
    UpgradeRefused,
    Count
};

std::string_view ToString(GameSound sound);

// The designer's sound table (config/game_sounds.json): the music, and for each game sound its
// interchangeable clips and volume range, keyed by the sound's name. A sound left out is silent.
class GameSoundsConfig : public Oskel::ConfigAsset<GameSoundsConfig> {
public:
    void Fields(Engine::FieldVisitor& v) override;

    const Oskel::AudioMusic& Music() const { return _music; }
    const Oskel::AudioSound& Sound(GameSound sound) const { return _sounds[static_cast<size_t>(sound)]; }
    Oskel::AudioSound& Sound(GameSound sound) { return _sounds[static_cast<size_t>(sound)]; }
    Oskel::AudioMusic& Music() { return _music; }

private:
    Oskel::AudioMusic _music;
    std::array<Oskel::AudioSound, static_cast<size_t>(GameSound::Count)> _sounds;
};

}  // namespace Varnik
