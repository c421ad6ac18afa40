// Candidate pairs from Bullet's collision world: its bounding-volume tree broadphase. Bullet's
// own narrowphase is not asked. At an exact touch its answer is rounding: it recomputes the
// contact distance from world-space points, so the same touch comes out touching in one place
// and apart in another. Levels place props to touch exactly (a tube of radius 0.5 half a metre
// from a tooth's face).

// Bullet's inline box code trips GCC's uninitialised-use analysis once instantiated here.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <btBulletCollisionCommon.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#include <algorithm>

#include "platform/physics/PhysicsBackend.h"

namespace Engine {

namespace {

// Volumes without a body only pair with bodies: thousands of static triggers would otherwise
// fill the broadphase with pairs that can never report.
constexpr int kVolumeGroup = 1;
constexpr int kBodyGroup = 2;

// A unit box whose half extents are set directly. The default margin rounds the edges (and
// setLocalScaling divides by the old scale), so margin 0 and plain dimensions it is.
class VolumeBox : public btBoxShape {
public:
    VolumeBox() : btBoxShape(btVector3(0.5f, 0.5f, 0.5f)) { setMargin(0); }
    void SetHalfExtents(const btVector3& h) { m_implicitShapeDimensions = h; }
};

btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }

struct BulletProxy : ColliderProxy {
    std::unique_ptr<btConvexInternalShape> shape;
    btCollisionObject object;
};

BulletProxy& Of(ColliderProxy& p) { return static_cast<BulletProxy&>(p); }

uint64_t Scramble(uint64_t x) {  // splitmix64's finaliser
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

class BulletBackend : public PhysicsBackend {
public:
    BulletBackend() { world.setForceUpdateAllAabbs(false); }

    std::unique_ptr<ColliderProxy> Create(Collider::ShapeKind kind) override {
        auto p = std::make_unique<BulletProxy>();
        if (kind == Collider::ShapeKind::Sphere)
            p->shape = std::make_unique<btSphereShape>(0.5f);
        else
            p->shape = std::make_unique<VolumeBox>();
        p->object.setCollisionShape(p->shape.get());
        p->object.setUserPointer(static_cast<ColliderProxy*>(p.get()));
        return p;
    }

    void Erase(ColliderProxy& p) override {
        if (p.inWorld) world.removeCollisionObject(&Of(p).object);
        p.inWorld = false;
    }

    void Moved(ColliderProxy& proxy, const Collider::WorldShape& s) override {
        BulletProxy& p = Of(proxy);
        if (s.kind == Collider::ShapeKind::Sphere)
            static_cast<btSphereShape&>(*p.shape).setUnscaledRadius(s.radius);
        else
            static_cast<VolumeBox&>(*p.shape).SetHalfExtents(ToBt(s.halfExtents));
        btQuaternion q(s.rotation.x, s.rotation.y, s.rotation.z, s.rotation.w);
        p.object.setWorldTransform(btTransform(q, ToBt(s.center)));
        if (p.object.getBroadphaseHandle()) world.updateSingleAabb(&p.object);
    }

    // A level adds its volumes in track order. Inserted one by one in that order, Bullet's
    // bounding-volume tree degenerates into a list (seconds per step at 10000 volumes), so a
    // batch goes in scrambled, in an order fixed by the registration serials.
    void Insert(const std::vector<ColliderProxy*>& batch) override {
        std::vector<ColliderProxy*> order(batch);
        std::sort(order.begin(), order.end(), [](const ColliderProxy* a, const ColliderProxy* b) {
            return Scramble(a->serial) < Scramble(b->serial);
        });
        for (ColliderProxy* p : order) Add(Of(*p));
    }

    void BodyChanged(ColliderProxy& proxy) override {
        BulletProxy& p = Of(proxy);
        world.removeCollisionObject(&p.object);
        Add(p);
    }

    void FindCandidates(Candidates& out) override {
        world.computeOverlappingPairs();
        btBroadphasePairArray& pairs = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i) {
            auto* a = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
            auto* b = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
            out.emplace_back(static_cast<ColliderProxy*>(a->getUserPointer()),
                             static_cast<ColliderProxy*>(b->getUserPointer()));
        }
    }

private:
    // Bodies' volumes move every step and stay awake; the rest sleep and are only touched
    // when their transform changes.
    void Add(BulletProxy& p) {
        p.object.setCollisionFlags(
            btCollisionObject::CF_NO_CONTACT_RESPONSE |
            (p.hasBody ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT));
        int group = p.hasBody ? kBodyGroup : kVolumeGroup;
        int mask = p.hasBody ? (kBodyGroup | kVolumeGroup) : kBodyGroup;
        world.addCollisionObject(&p.object, group, mask);
        // Added, its box is the bare shape's; every later one has the contact margin around it.
        world.updateSingleAabb(&p.object);
        p.object.forceActivationState(p.hasBody ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        p.inWorld = true;
    }

    // Bullet's pools are made for thousands of touching pairs and written through when made (some
    // 4 MB, a few ms at start-up); a level has a few dozen pairs at a time. Past the pools, pairs
    // are allocated one by one.
    static btDefaultCollisionConstructionInfo Pools() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 256;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
        return info;
    }
    btDefaultCollisionConfiguration config{Pools()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
};

}  // namespace

std::unique_ptr<PhysicsBackend> MakeBulletBackend() { return std::make_unique<BulletBackend>(); }

}  // namespace Engine
