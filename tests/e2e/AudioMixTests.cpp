// The program's sound through SDL's disk driver, which writes the mix to a file: the bot's run is
// heard, and the save's switches silence it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/store/SqliteKeyValueStore.h"
#include "support/RunProgram.h"

namespace {

struct Mix {
    size_t samples = 0;
    size_t loud = 0;
};

// A short off-screen bot run with the music off and the effects as `sound` says.
Mix RecordRun(bool sound) {
    VarnikTest::TempDir dir;
    const auto save = dir.path / "save.db", mix = dir.path / "mix.raw";
    {
        auto store = Engine::SqliteKeyValueStore::Open(save);
        store->SetInt("MUSIC", 0);
        store->SetInt("SOUND", sound ? 1 : 0);
    }
    // No display: the screenshot run draws off screen. A short disk delay keeps the test quick.
    const std::string env =
        "env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=disk SDL_DISKAUDIODELAY=5 SDL_DISKAUDIOFILE=" +
        mix.string() + " ";
    auto outcome = VarnikTest::RunGame(
        "--autoplay --frames 700 --screenshot " + (dir.path / "shot.png").string() + " --save " + save.string(),
        dir.path, env);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    std::ifstream in(mix, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Mix result;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2, ++result.samples)
        if (std::abs(int16_t(uint8_t(bytes[i]) | (uint8_t(bytes[i + 1]) << 8))) > 500) ++result.loud;
    return result;
}

TEST(AudioMix, TheRunsEffectsAreHeardAndTheSoundSwitchSilencesThem) {
    const Mix on = RecordRun(true);
    ASSERT_GT(on.samples, 10000u) << "no mix was written";
    EXPECT_GT(on.loud, 1000u) << "the pickups were not heard";
    const Mix off = RecordRun(false);
    ASSERT_GT(off.samples, 10000u);
    EXPECT_EQ(off.loud, 0u) << "with music and sound off the mix must be silent";
}

}  // namespace
