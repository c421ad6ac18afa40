#pragma once
#include <array>
#include <string_view>
#include <vector>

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

// The designer's sound table (config/game_sounds.json): the menu's music and the run's, for each
// game sound its interchangeable clips and volume range, keyed by the sound's name (a sound left
// out is silent), how wide effects spread across the stereo field, and the steps, in semitones,
// that a row of paste pickups climbs (the last one holds for longer rows).
class GameSoundsConfig : public Oskel::ConfigAsset<GameSoundsConfig> {
public:
    void Fields(Engine::FieldVisitor& v) override;

    const Oskel::AudioMusic& Music() const { return _music; }
    // The run's loop; without a clip the menu's music plays on.
    const Oskel::AudioMusic& RunMusic() const { return _runMusic; }
    // The pan of a sound at the screen's left or right edge (0 keeps every sound centred).
    float PanWidth() const { return _panWidth; }
    // The pitch of the n-th pickup in a row (1 for the first).
    float StreakPitch(int length) const;
    const Oskel::AudioSound& Sound(GameSound sound) const { return _sounds[static_cast<size_t>(sound)]; }
    Oskel::AudioSound& Sound(GameSound sound) { return _sounds[static_cast<size_t>(sound)]; }
    Oskel::AudioMusic& Music() { return _music; }

private:
    Oskel::AudioMusic _music;
    Oskel::AudioMusic _runMusic;
    float _panWidth = 0.8f;
    std::vector<float> _streakSemitones{0.0f};
    std::array<Oskel::AudioSound, static_cast<size_t>(GameSound::Count)> _sounds;
};

}  // namespace Varnik
