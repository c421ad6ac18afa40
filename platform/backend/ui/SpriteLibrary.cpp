#include "platform/backend/ui/SpriteLibrary.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <initializer_list>

#include "platform/core/CacheFolder.h"
#include "platform/core/Math.h"
#include "platform/ui/SpriteArt.h"

namespace Engine::Gl {

namespace {

using Rgba = Vector4;

// Float canvas that shapes are painted onto, over one another, with one texel of smooth edge.
struct Painter {
    // Row 0 is the bottom of the picture: y grows upward in the shapes below, which is why a lip
    // is made by raising the lower edge of the face.
    int width, height;
    // Colour is not multiplied by alpha. An alpha of 0 means not painted yet, which Fill relies
    // on.
    std::vector<Rgba> texels;

    Painter(int w, int h) : width(w), height(h), texels(size_t(w) * size_t(h), Rgba(0.0f)) {}

    // `distance` is signed (negative inside) in texels; `color` may vary over the picture.
    void Fill(const std::function<float(Vector2)>& distance, const std::function<Rgba(Vector2)>& color) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Sampled at the texel's centre, so whole-number coordinates in the shapes fall on
                // the borders between texels.
                const Vector2 p(float(x) + 0.5f, float(y) + 0.5f);
                Rgba src = color(p);
                // Turns distance into coverage: full at -0.5 or less, half on the outline, none
                // from 0.5 outwards. A colour with alpha 0.7 at distance 0.25 is painted at 0.7 *
                // 0.25 = 0.175.
                src.w *= std::clamp(0.5f - distance(p), 0.0f, 1.0f);
                Rgba& dst = texels[size_t(y) * size_t(width) + size_t(x)];
                const float a = src.w + dst.w * (1.0f - src.w);
                // Where nothing has been painted yet the colour is still taken, so that texels
                // outside a shape carry its colour and filtering never pulls in black.
                if (dst.w <= 0.0f) {
                    dst = Rgba(Vector3(src), src.w);
                    continue;
                }
                // Source-over for colours not multiplied by alpha, hence the division. Half over
                // half gives a = 0.75, with the new colour weighing 2/3 and the old 1/3. The
                // branch above keeps a above zero here.
                const Vector3 rgb = (Vector3(src) * src.w + Vector3(dst) * dst.w * (1.0f - src.w)) / a;
                dst = Rgba(rgb, a);
            }
    }
    void Fill(const std::function<float(Vector2)>& distance, Rgba color) {
        Fill(distance, [color](Vector2) { return color; });
    }

    // Border takes at most four values. The second is the bottom one, as the slabs add their lip
    // to it.
    SpriteLibrary::Picture Finish(std::initializer_list<float> border = {0, 0, 0, 0}, float texelsPerUnit = 2.0f) {
        SpriteLibrary::Picture out;
        out.width = width;
        out.height = height;
        out.texelsPerUnit = texelsPerUnit;
        std::copy(border.begin(), border.end(), out.border);
        out.rgba.resize(texels.size() * 4);
        // Clamped before scaling, as a value outside 0 to 1 would wrap in a byte; 0.5 becomes 128.
        for (size_t i = 0; i < texels.size(); ++i)
            for (int c = 0; c < 4; ++c)
                out.rgba[i * 4 + size_t(c)] = uint8_t(std::lround(std::clamp(texels[i][c], 0.0f, 1.0f) * 255.0f));
        return out;
    }
};

// Measures to the box shrunk by the radius, then takes the radius off, which rounds the corners.
// For a box from 0 to 10 with radius 2, the point (5, 11) gives q = (-3, 3) and 3 - 2 = 1. The
// radius should be at most half the shorter side.
float RoundedBox(Vector2 p, Vector2 min, Vector2 max, float radius) {
    const Vector2 centre = (min + max) * 0.5f, half = (max - min) * 0.5f;
    const Vector2 q = glm::abs(p - centre) - half + Vector2(radius);
    return glm::length(glm::max(q, Vector2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Disc(Vector2 p, Vector2 centre, float radius) { return glm::length(p - centre) - radius; }

// The larger of the two distances keeps what is inside the outer circle and outside the inner one.
// With 62 and 52, a point at 50 gives max(-12, 2) = 2, so it lies in the hole.
float Ring(Vector2 p, Vector2 centre, float outer, float inner) {
    const float r = glm::length(p - centre);
    return std::max(r - outer, inner - r);
}

// Signed distance to a closed polygon given in order.
float Polygon(Vector2 p, const std::vector<Vector2>& points) {
    const Vector2* v = points.data();
    const size_t n = points.size();
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        const Vector2 e = v[j] - v[i], w = p - v[i];
        const Vector2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

Rgba Shade(Vector3 rgb, float k) { return Rgba(glm::min(rgb * k, Vector3(1.0f)), 1.0f); }

// A raised rounded slab: a darker lip along the bottom under the face.
SpriteLibrary::Picture Slab(int size, float radius, float lip, float lipShade) {
    Painter p(size, size);
    // The inset of one texel leaves room for the soft edge inside the picture.
    const Vector2 lo(1.0f), hi(float(size) - 1.0f);
    p.Fill([&](Vector2 q) { return RoundedBox(q, lo, hi, radius); }, Rgba(Vector3(lipShade), 1.0f));
    p.Fill([&](Vector2 q) { return RoundedBox(q, lo + Vector2(0.0f, lip), hi, radius); }, Rgba(1.0f));
    // The rounded corner ends at radius + 1, so the border clears it. The button, with radius 44
    // and lip 8, gets 48 on three sides and 56 at the bottom.
    const float side = radius + 4.0f;
    return p.Finish({side, side + lip, side, side});
}

SpriteLibrary::Picture Panel(int size, float radius) {
    Painter p(size, size);
    p.Fill([&](Vector2 q) { return RoundedBox(q, Vector2(1.0f), Vector2(float(size) - 1.0f), radius); }, Rgba(1.0f));
    const float side = radius + 4.0f;
    return p.Finish({side, side, side, side});
}

SpriteLibrary::Picture Coin() {
    constexpr int size = 128;
    const Vector2 c(64.0f);
    Painter p(size, size);
    // Pale gold, so that the image's gold tint lands on a warm gold rather than on orange.
    p.Fill([&](Vector2 q) { return Disc(q, c, 61.0f); }, Rgba(0.80f, 0.68f, 0.46f, 1.0f));
    p.Fill([&](Vector2 q) { return Disc(q, c, 51.0f); },
           [&](Vector2 q) {
               const float t = std::clamp((q.y - c.y) / 102.0f + 0.5f, 0.0f, 1.0f);
               return Rgba(glm::mix(Vector3(0.93f, 0.86f, 0.66f), Vector3(1.0f, 0.98f, 0.90f), t), 1.0f);
           });
    p.Fill([&](Vector2 q) { return Ring(q, c, 41.0f, 36.0f); }, Rgba(0.86f, 0.76f, 0.54f, 1.0f));
    // A glint on the upper left.
    p.Fill([&](Vector2 q) { return Disc(q, c + Vector2(-22.0f, 24.0f), 9.0f); }, Rgba(1.0f, 1.0f, 1.0f, 0.7f));
    return p.Finish();
}

SpriteLibrary::Picture Circle() {
    Painter p(128, 128);
    p.Fill([](Vector2 q) { return Disc(q, Vector2(64.0f), 62.0f); }, Rgba(1.0f));
    return p.Finish();
}

SpriteLibrary::Picture RingSprite() {
    Painter p(128, 128);
    p.Fill([](Vector2 q) { return Ring(q, Vector2(64.0f), 62.0f, 52.0f); }, Rgba(1.0f));
    return p.Finish();
}

// A card of the game's: its colour, a lip, and a faint emblem behind what is written on it.
SpriteLibrary::Picture Card(const UI::CardArt& card) {
    constexpr int w = 256, h = 256;  // sides of a power of two, as every UI texture has
    constexpr float radius = 36.0f, lip = 14.0f;
    const Vector3 base = card.color;

    Painter p(w, h);
    const Vector2 lo(1.0f), hi(float(w) - 1.0f, float(h) - 1.0f);
    p.Fill([&](Vector2 q) { return RoundedBox(q, lo, hi, radius); }, Shade(base, 0.62f));
    p.Fill([&](Vector2 q) { return RoundedBox(q, lo + Vector2(0.0f, lip), hi, radius); },
           [&](Vector2 q) {
               const float t = std::clamp((q.y - lip) / (float(h) - lip), 0.0f, 1.0f);
               return Rgba(glm::mix(base * 0.86f, glm::min(base * 1.18f, Vector3(1.0f)), t), 1.0f);
           });
    // A soft sheen across the top.
    p.Fill(
        [&](Vector2 q) { return RoundedBox(q, Vector2(10.0f, float(h) - 70.0f), hi - Vector2(9.0f), radius - 8.0f); },
        Rgba(1.0f, 1.0f, 1.0f, 0.10f));

    // The emblem's shapes make one picture: the nearest edge of any of them.
    const Vector2 c(float(w) * 0.5f, float(h) * 0.5f + lip * 0.5f);
    const float s = 62.0f;
    const Rgba mark(1.0f, 1.0f, 1.0f, 0.15f);
    std::vector<std::vector<Vector2>> corners;
    for (const auto& shape : card.emblem) {
        corners.emplace_back();
        for (const Vector2& point : shape.points) corners.back().push_back(c + point * s);
    }
    auto distance = [&](Vector2 q) {
        float d = 1e9f;
        for (size_t i = 0; i < card.emblem.size(); ++i) {
            const auto& shape = card.emblem[i];
            switch (shape.kind) {
            case UI::CardArt::Shape::Kind::Polygon: d = std::min(d, Polygon(q, corners[i])); break;
            case UI::CardArt::Shape::Kind::Ring: d = std::min(d, Ring(q, c, shape.outer * s, shape.inner * s)); break;
            case UI::CardArt::Shape::Kind::Disc: d = std::min(d, Disc(q, c, shape.outer * s)); break;
            }
        }
        return d;
    };
    if (!card.emblem.empty()) p.Fill(distance, mark);
    const float side = radius + 6.0f;
    return p.Finish({side, side + lip, side, side}, 1.0f);
}

}  // namespace

SpriteLibrary::Picture SpriteLibrary::Paint(std::string_view name) {
    if (name == "button") return Slab(128, 44.0f, 8.0f, 0.72f);
    if (name == "panel") return Panel(128, 34.0f);
    if (name == "coin") return Coin();
    if (name == "circle") return Circle();
    if (name == "ring") return RingSprite();
    if (const UI::CardArt* card = UI::SpriteArt::Card(name)) return Card(*card);
    return Panel(128, 34.0f);
}

namespace {

constexpr char CacheMagic[8] = {'V', 'S', 'P', 'R', 'I', 'T', 'E', '1'};
// Counts the build about to be added as well, so WriteCached keeps one fewer of the old ones.
constexpr size_t KeptBuilds = 4;

// Written to disk as it lies in memory, followed by width * height * 4 bytes of pixels. The fields
// add up to 36 bytes, and ReadCached must see the same layout.
struct CacheHeader {
    char magic[8];
    int32_t width, height;
    float border[4];
    float texelsPerUnit;
};

bool ReadCached(const std::filesystem::path& file, SpriteLibrary::Picture& out) {
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (!in) return false;
    CacheHeader header{};
    bool ok = std::fread(&header, sizeof header, 1, in) == 1 &&
              std::equal(std::begin(CacheMagic), std::end(CacheMagic), header.magic) && header.width > 0 &&
              header.height > 0 && header.width <= 4096 && header.height <= 4096;
    if (ok) {
        out.width = header.width;
        out.height = header.height;
        std::copy(std::begin(header.border), std::end(header.border), out.border);
        out.texelsPerUnit = header.texelsPerUnit;
        out.rgba.resize(size_t(header.width) * size_t(header.height) * 4);
        ok = std::fread(out.rgba.data(), 1, out.rgba.size(), in) == out.rgba.size() && std::fgetc(in) == EOF;
    }
    std::fclose(in);
    return ok;
}

// Through a temporary file, so that another game starting meanwhile never reads half of it.
void WriteCached(const std::filesystem::path& file, const SpriteLibrary::Picture& picture) {
    std::error_code error;
    if (!std::filesystem::exists(file.parent_path(), error)) {
        // A new build: only the few builds used last keep their pictures (the game, the tests
        // and the benchmarks are builds of their own).
        std::vector<std::filesystem::path> builds;
        // On the very first run the parent folder may not exist; the error code then leaves the
        // loop with nothing to visit.
        for (const auto& entry : std::filesystem::directory_iterator(file.parent_path().parent_path(), error))
            if (entry.path().filename().string().rfind("sprites-", 0) == 0) builds.push_back(entry.path());
        std::sort(builds.begin(), builds.end(), [](const auto& a, const auto& b) {
            std::error_code e;
            return std::filesystem::last_write_time(a, e) > std::filesystem::last_write_time(b, e);
        });
        // With the newest first, indices 0 to 2 stay. Out of six old builds three are removed, and
        // the new folder makes four.
        for (size_t i = KeptBuilds - 1; i < builds.size(); ++i) std::filesystem::remove_all(builds[i], error);
        std::filesystem::create_directories(file.parent_path(), error);
    }
    // The process id keeps two running games from writing the same temporary file, and staying in
    // the target folder lets the rename replace the file in one step.
    const std::filesystem::path temporary = file.string() + "." + std::to_string(::getpid());
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    if (!out) return;
    CacheHeader header{};
    std::copy(std::begin(CacheMagic), std::end(CacheMagic), header.magic);
    header.width = picture.width;
    header.height = picture.height;
    std::copy(std::begin(picture.border), std::end(picture.border), header.border);
    header.texelsPerUnit = picture.texelsPerUnit;
    bool ok = std::fwrite(&header, sizeof header, 1, out) == 1 &&
              std::fwrite(picture.rgba.data(), 1, picture.rgba.size(), out) == picture.rgba.size();
    // fclose comes first in the expression so that it runs even after a failed write. It also
    // flushes the buffer, so a full disk may show only here.
    ok = std::fclose(out) == 0 && ok;
    if (ok) std::filesystem::rename(temporary, file, error);
    if (!ok || error) std::filesystem::remove(temporary, error);
}

}  // namespace

// An empty folder turns the disk cache off and paints directly.
SpriteLibrary::Picture SpriteLibrary::PaintCached(std::string_view name, const std::filesystem::path& folder) {
    if (folder.empty()) return Paint(name);
    char file[32];
    // The hash gives a file name of fixed length whatever the sprite is called: 16 digits, 5
    // characters of ending and the terminator take 22 of the 32 bytes.
    std::snprintf(file, sizeof file, "%016zx.rgba", std::hash<std::string_view>{}(name));
    Picture picture;
    if (ReadCached(folder / file, picture)) return picture;
    picture = Paint(name);
    WriteCached(folder / file, picture);
    return picture;
}

std::filesystem::path SpriteLibrary::CacheFolderOfThisBuild() {
    const std::filesystem::path folder = CacheFolder();
    // The empty path is what PaintCached takes as "no cache".
    if (folder.empty() || ProgramIdentity() == 0) return {};
    char name[32];
    // The prefix has to match the one WriteCached looks for when it removes old builds.
    std::snprintf(name, sizeof name, "sprites-%016llx", static_cast<unsigned long long>(ProgramIdentity()));
    return folder / name;
}

namespace {

// Whether a nine-slice picture's middle, and one texel around it (what filtering reads), is one
// colour; if so, how far in from each side its straight edges are that colour as well.
void FindSolidMiddle(const SpriteLibrary::Picture& p, SpriteLibrary::Sprite& s) {
    const int w = p.width, h = p.height;
    const int l = int(std::ceil(s.border[0])), b = int(std::ceil(s.border[1]));
    const int r = w - int(std::ceil(s.border[2])), t = h - int(std::ceil(s.border[3]));
    if (l < 1 || b < 1 || r >= w || t >= h || r <= l || t <= b) return;
    const uint8_t* m = &p.rgba[(size_t(b) * size_t(w) + size_t(l)) * 4];
    const auto same = [&](int x0, int x1, int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (!std::equal(m, m + 4, &p.rgba[(size_t(y) * size_t(w) + size_t(x)) * 4])) return false;
        return true;
    };
    if (!same(l - 1, r + 1, b - 1, t + 1)) return;
    // Columns (rows) of the frame's sides that are the middle's colour all along the middle,
    // counted outwards; the last of them is kept for filtering.
    int x = l - 1, y = b - 1, xr = r, yt = t;
    while (x > 0 && same(x - 1, x, b - 1, t + 1)) --x;
    while (y > 0 && same(l - 1, r + 1, y - 1, y)) --y;
    while (xr < w - 1 && same(xr + 1, xr + 2, b - 1, t + 1)) ++xr;
    while (yt < h - 1 && same(l - 1, r + 1, yt + 1, yt + 2)) ++yt;
    s.solidMiddle = true;
    for (int c = 0; c < 4; ++c) s.middle[c] = float(m[c]) / 255.0f;
    s.inset[0] = float(x + 1);
    s.inset[1] = float(y + 1);
    s.inset[2] = float(w - xr);
    s.inset[3] = float(h - yt);
}

}  // namespace

const SpriteLibrary::Sprite& SpriteLibrary::Get(std::string_view name) {
    if (auto it = _sprites.find(name); it != _sprites.end()) return it->second;
    static const std::filesystem::path cache = CacheFolderOfThisBuild();
    const Picture picture = PaintCached(name, cache);
    Sprite sprite;
    sprite.width = picture.width;
    sprite.height = picture.height;
    std::copy(std::begin(picture.border), std::end(picture.border), sprite.border);
    sprite.texelsPerUnit = picture.texelsPerUnit;
    FindSolidMiddle(picture, sprite);
    // Filtered as the glyphs are, one level: the pictures are drawn at most about twice smaller
    // than painted, which bilinear filtering carries. Should the sprite layers ever fill, the
    // sprite is a plain rectangle in its colour.
    if (auto placed = _atlas.PlacePicture(picture.width, picture.height, picture.rgba.data())) {
        sprite.layer = placed->layer;
        sprite.uvMin = placed->uvMin;
        sprite.uvMax = placed->uvMax;
    } else {
        sprite.layer = _atlas.PageLayer(0);
        sprite.uvMin = sprite.uvMax = _atlas.WhiteUv();
        sprite.solidMiddle = false;
    }
    return _sprites.emplace(std::string(name), sprite).first->second;
}

}  // namespace Engine::Gl
