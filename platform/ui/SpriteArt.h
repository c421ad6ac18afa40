#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace Engine::UI {

// A card a game adds to the UI's sprites: a raised rounded slab of one colour with a faint emblem
// over its middle. The emblem is one picture made of shapes, in units of its size about its centre
// (x to the right, y up).
struct CardArt {
    struct Shape {
        enum class Kind { Polygon, Ring, Disc } kind = Kind::Disc;
        std::vector<Vector2> points;       // a polygon's corners, in order
        float outer = 0.0f, inner = 0.0f;  // a ring's radii; a disc's radius is `outer`
    };
    static Shape Polygon(std::vector<Vector2> points) { return {Shape::Kind::Polygon, std::move(points)}; }
    static Shape Ring(float outer, float inner) { return {Shape::Kind::Ring, {}, outer, inner}; }
    static Shape Disc(float radius) { return {Shape::Kind::Disc, {}, radius}; }

    Vector3 color{0.62f, 0.42f, 0.92f};
    std::vector<Shape> emblem{Ring(0.9f, 0.7f)};
};

// The pictures a game brings, by sprite name; the backend paints one the first time its name is
// drawn. Adding a name again replaces its picture for what is painted after.
class SpriteArt {
public:
    static void AddCard(const std::string& name, CardArt card);
    // Null for a name no one added.
    static const CardArt* Card(std::string_view name);
};

}  // namespace Engine::UI
