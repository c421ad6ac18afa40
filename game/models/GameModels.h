#pragma once

namespace Varnik {

// The game's models, added to the engine's meshes by name (Engine::ProceduralMeshes); safe to call
// more than once. Sizes in world units, the origin on the ground unless noted:
//   tube (a paste tube standing on its cap; blend shapes 0 plump, 1 flat; bones Joint0..3 at
//   TubeJointHeights), tooth (a molar 0.92 across, 0.65 high; blend shape 0 grubby), caries,
//   head (an open mouth lying face up, for two rows of six teeth), eye, pupil, toothbrush,
//   saw (blade in the x-y plane), saw_base, gate_frame, gate_panel, finish_line, bullet, splash,
//   tooth_crack_1..3, tooth_shard.
void InstallModels();

// Heights of the tube's bend joints above its base, bottom first.
inline constexpr float TubeJointHeights[4] = {1.0f, 1.25f, 1.5f, 1.75f};

}  // namespace Varnik
