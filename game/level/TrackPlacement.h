#pragma once
#include <string>

#include "platform/scene/Component.h"

namespace Varnik {

class LevelTrack;

// Puts its object on a track by track coordinates instead of a world position: `_distance`
// world units along the track from its start (from its end when negative), `_offset` to the right of the centre line
// (left when negative) and `_height` above it, facing along the track, with the object's own rotation as written turned
// on top. Level files place props with it, so that a bend can be redrawn without moving every prop by hand. Its stage
// applies it when the level is built, before anything on the level wakes.
class TrackPlacement : public Engine::Component {
public:
    // Once: later calls leave the object where the first one put it.
    void PlaceOn(LevelTrack& track);
    // Why this placement falls off `track` (past either end, or wider than its half-width), as
    // one clause naming the limit; empty when it stands on the track.
    std::string OffTrack(LevelTrack& track);

    void Fields(Engine::FieldVisitor& v) override;

    float _distance = 0.0f;
    float _offset = 0.0f;
    float _height = 0.0f;

private:
    bool _placed = false;
};

}  // namespace Varnik
