// Candidate pairs without any physics library: resting volumes are filed in a uniform grid of
// cells, each body's volume looks up the cells its box covers, and bodies meet each other in a
// sweep along x.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "platform/physics/PhysicsBackend.h"

namespace Engine {

namespace {

// Most volumes of a level are a metre or two across.
constexpr float kCellSize = 2.0f;
// A resting volume covering more cells than this is kept in a list that every body checks.
constexpr int64_t kMaxCellsPerVolume = 64;
// Boxes are widened a little so that rounding never drops a pair the exact test would keep.
constexpr float kBoxSlack = 0.01f;
static_assert(kBoxSlack > 10 * Overlap::kTouchSlack);
constexpr int kCellRange = 1 << 19;  // cell coordinates are clamped to +-this (1000 km)

struct Cell {
    int x, y, z;
    bool operator==(const Cell&) const = default;
};

struct CellHash {
    size_t operator()(const Cell& c) const {
        uint64_t h = uint64_t(uint32_t(c.x)) * 0x9e3779b97f4a7c15ull;
        h ^= uint64_t(uint32_t(c.y)) * 0xc2b2ae3d27d4eb4full + (h >> 29);
        h ^= uint64_t(uint32_t(c.z)) * 0x165667b19e3779f9ull + (h >> 32);
        return size_t(h);
    }
};

int CellOf(float v) {
    float c = std::floor(v / kCellSize);
    if (!(c > -kCellRange)) return -kCellRange;  // NaN lands here too
    if (c > kCellRange) return kCellRange;
    return int(c);
}

struct TriggerProxy : ColliderProxy {
    Vector3 lo{0.0f}, hi{0.0f};  // the widened world box

    // Where it is filed: a body's place in the list of bodies, a resting volume's cells (or its
    // place in the list of large ones).
    size_t bodyIndex = SIZE_MAX;
    size_t largeIndex = SIZE_MAX;
    bool filed = false;
    Cell cellLo{0, 0, 0}, cellHi{0, 0, 0};
    uint64_t seen = 0;  // the last look-up that met it
};

TriggerProxy& Of(ColliderProxy& p) { return static_cast<TriggerProxy&>(p); }

bool BoxesMeet(const TriggerProxy& a, const TriggerProxy& b) {
    return a.lo.x <= b.hi.x && a.hi.x >= b.lo.x && a.lo.y <= b.hi.y && a.hi.y >= b.lo.y && a.lo.z <= b.hi.z &&
           a.hi.z >= b.lo.z;
}

template <class T>
void SwapRemove(std::vector<T*>& list, size_t& index, size_t T::*slot) {
    T* last = list.back();
    list[index] = last;
    last->*slot = index;
    list.pop_back();
    index = SIZE_MAX;
}

class TriggerBackend : public PhysicsBackend {
public:
    std::unique_ptr<ColliderProxy> Create(Collider::ShapeKind) override { return std::make_unique<TriggerProxy>(); }

    void Erase(ColliderProxy& proxy) override {
        if (!proxy.inWorld) return;
        TriggerProxy& p = Of(proxy);
        if (p.bodyIndex != SIZE_MAX)
            SwapRemove(bodies, p.bodyIndex, &TriggerProxy::bodyIndex);
        else
            Unfile(p);
        p.inWorld = false;
    }

    void Moved(ColliderProxy& proxy, const Collider::WorldShape&) override {
        TriggerProxy& p = Of(proxy);
        Vector3 extents(p.radius);
        if (p.kind == Collider::ShapeKind::Box) {
            extents = Vector3(0.0f);
            for (int col = 0; col < 3; ++col)
                for (int row = 0; row < 3; ++row) extents[row] += std::fabs(p.box.axes[col][row]) * p.box.half[col];
        }
        extents += Vector3(kBoxSlack);
        p.lo = p.box.center - extents;
        p.hi = p.box.center + extents;
        if (p.inWorld && !p.hasBody) Refile(p);
    }

    void Insert(const std::vector<ColliderProxy*>& batch) override {
        for (ColliderProxy* proxy : batch) {
            TriggerProxy& p = Of(*proxy);
            p.inWorld = true;
            if (p.hasBody)
                AddBody(p);
            else
                Refile(p);
        }
    }

    void BodyChanged(ColliderProxy& proxy) override {
        TriggerProxy& p = Of(proxy);
        if (p.hasBody) {
            Unfile(p);
            AddBody(p);
        } else {
            SwapRemove(bodies, p.bodyIndex, &TriggerProxy::bodyIndex);
            Refile(p);
        }
    }

    void FindCandidates(Candidates& out) override {
        for (TriggerProxy* body : bodies) {
            ++lookups;
            Cell lo = CellLo(*body), hi = CellHi(*body);
            if (CellCount(lo, hi) > int64_t(cells.size())) {
                for (auto& [cell, list] : cells) Meet(*body, list, out);
            } else {
                for (int x = lo.x; x <= hi.x; ++x)
                    for (int y = lo.y; y <= hi.y; ++y)
                        for (int z = lo.z; z <= hi.z; ++z)
                            if (auto it = cells.find({x, y, z}); it != cells.end()) Meet(*body, it->second, out);
            }
            Meet(*body, large, out);
        }

        sweep.assign(bodies.begin(), bodies.end());
        std::sort(sweep.begin(), sweep.end(),
                  [](const TriggerProxy* a, const TriggerProxy* b) { return a->lo.x < b->lo.x; });
        for (size_t i = 0; i < sweep.size(); ++i)
            for (size_t j = i + 1; j < sweep.size() && sweep[j]->lo.x <= sweep[i]->hi.x; ++j)
                if (BoxesMeet(*sweep[i], *sweep[j])) out.emplace_back(sweep[i], sweep[j]);
    }

private:
    static Cell CellLo(const TriggerProxy& p) { return {CellOf(p.lo.x), CellOf(p.lo.y), CellOf(p.lo.z)}; }
    static Cell CellHi(const TriggerProxy& p) { return {CellOf(p.hi.x), CellOf(p.hi.y), CellOf(p.hi.z)}; }
    static int64_t CellCount(const Cell& lo, const Cell& hi) {
        return int64_t(hi.x - lo.x + 1) * int64_t(hi.y - lo.y + 1) * int64_t(hi.z - lo.z + 1);
    }

    // The resting volumes of one list whose boxes meet the body's, each once per look-up.
    void Meet(TriggerProxy& body, const std::vector<TriggerProxy*>& list, Candidates& out) {
        for (TriggerProxy* p : list) {
            if (p->seen == lookups) continue;
            p->seen = lookups;
            if (BoxesMeet(body, *p)) out.emplace_back(&body, p);
        }
    }

    void AddBody(TriggerProxy& p) {
        p.bodyIndex = bodies.size();
        bodies.push_back(&p);
    }

    // Files a resting volume under the cells its box covers, unless it is there already.
    void Refile(TriggerProxy& p) {
        Cell lo = CellLo(p), hi = CellHi(p);
        bool isLarge = CellCount(lo, hi) > kMaxCellsPerVolume;
        if (p.filed && isLarge == (p.largeIndex != SIZE_MAX) && (isLarge || (lo == p.cellLo && hi == p.cellHi))) return;
        Unfile(p);
        p.filed = true;
        p.cellLo = lo;
        p.cellHi = hi;
        if (isLarge) {
            p.largeIndex = large.size();
            large.push_back(&p);
            return;
        }
        for (int x = lo.x; x <= hi.x; ++x)
            for (int y = lo.y; y <= hi.y; ++y)
                for (int z = lo.z; z <= hi.z; ++z) cells[{x, y, z}].push_back(&p);
    }

    void Unfile(TriggerProxy& p) {
        if (!p.filed) return;
        p.filed = false;
        if (p.largeIndex != SIZE_MAX) {
            SwapRemove(large, p.largeIndex, &TriggerProxy::largeIndex);
            return;
        }
        for (int x = p.cellLo.x; x <= p.cellHi.x; ++x)
            for (int y = p.cellLo.y; y <= p.cellHi.y; ++y)
                for (int z = p.cellLo.z; z <= p.cellHi.z; ++z) {
                    auto it = cells.find({x, y, z});
                    std::vector<TriggerProxy*>& list = it->second;
                    auto at = std::find(list.begin(), list.end(), &p);
                    *at = list.back();
                    list.pop_back();
                    if (list.empty()) cells.erase(it);  // moving props would otherwise leave a trail
                }
    }

    std::unordered_map<Cell, std::vector<TriggerProxy*>, CellHash> cells;
    std::vector<TriggerProxy*> large;
    std::vector<TriggerProxy*> bodies;
    std::vector<TriggerProxy*> sweep;
    uint64_t lookups = 0;
};

}  // namespace

std::unique_ptr<PhysicsBackend> MakeTriggerBackend() { return std::make_unique<TriggerBackend>(); }

}  // namespace Engine
