// The bookkeeping every backend shares: which volumes are registered and which changed, which
// pairs touch and report, the enter/stay/exit diff and who hears what. Backends only say which
// pairs might touch.
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBackend.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"

namespace Engine {

namespace {

using Phase = PhysicsWorld::Message;

// Messages go to every component, enabled or not, as common engines do.
void SendToObject(GameObject& target, Phase phase, Collider& other) {
    // A callback may destroy the receiving object or the other collider, or change the component
    // list. Both refs and the list's size are therefore tested again before each component, and
    // the loop goes by index because an iterator could dangle.
    Ref<GameObject> alive(&target);
    Ref<Collider> otherAlive(&other);
    for (size_t i = 0; alive && otherAlive && i < target.Components().size(); ++i) {
        Component* c = target.Components()[i].get();
        switch (phase) {
        case Phase::Enter: c->OnTriggerEnter(other); break;
        case Phase::Stay: c->OnTriggerStay(other); break;
        case Phase::Exit: c->OnTriggerExit(other); break;
        }
    }
}

}  // namespace

#if VARNIK_WITH_BULLET
constexpr bool kHasBullet = true;
#else
constexpr bool kHasBullet = false;
// Stands in for the Bullet factory so that Impl's constructor still links. Its null never becomes
// a world's backend, because Checked throws before Impl is built.
std::unique_ptr<PhysicsBackend> MakeBulletBackend() { return nullptr; }
#endif

// Passes an available backend through and throws for one this build lacks, so a bad choice fails
// at the call that made it and not at the first use of a null backend.
PhysicsWorld::Backend Checked(PhysicsWorld::Backend backend) {
    if (!PhysicsWorld::Has(backend))
        throw std::invalid_argument(
            "physics: this build has no Bullet backend (configured with VARNIK_WITH_BULLET=OFF)");
    return backend;
}

std::optional<PhysicsWorld::Backend> g_defaultBackend;

// An unset or empty variable means the build's preferred backend: Bullet when compiled in, else
// the grid. The names are matched exactly, so "Bullet" with a capital throws like any unknown
// word.
PhysicsWorld::Backend FromEnvironment() {
    const char* name = std::getenv("VARNIK_PHYSICS");
    if (!name || !*name) return kHasBullet ? PhysicsWorld::Backend::Bullet : PhysicsWorld::Backend::Triggers;
    if (std::string_view(name) == "bullet") {
        if (!kHasBullet)
            throw std::invalid_argument(
                "VARNIK_PHYSICS=bullet: this build has no Bullet backend (configured with VARNIK_WITH_BULLET=OFF)");
        return PhysicsWorld::Backend::Bullet;
    }
    if (std::string_view(name) == "triggers") return PhysicsWorld::Backend::Triggers;
    throw std::invalid_argument(std::string("VARNIK_PHYSICS=") + name +
                                ": unknown physics backend (bullet or triggers)");
}

// The world's whole state. The lists hold raw pointers to colliders and bodies they do not own;
// for colliders this holds up because ~Collider takes itself out of the world first. Whatever has
// to survive a callback is kept as a Ref instead.
struct PhysicsWorld::Impl {
    struct Pair {
        uint64_t a, b;  // serials, a < b
        Collider* ca;
        Collider* cb;
        bool enteredA, enteredB;  // which sides have had their OnTriggerEnter
        // Orders by serials alone, so (1, 5) comes before (2, 3). The entered flags take no part,
        // which lets Find search with a key that has only the serials set.
        bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
    };
    // A message fixed in advance. The refs let delivery notice that a collider or body object has
    // died since, and the serials let Step check that the pair still exists.
    struct Event {
        Phase phase;
        uint64_t a, b;
        Ref<Collider> ca, cb;
        Ref<GameObject> bodyA, bodyB;
        bool toA = true, toB = true;
    };

    explicit Impl(Backend kind_)
        : kind(kind_), backend(kind == Backend::Bullet ? MakeBulletBackend() : MakeTriggerBackend()) {}

    Backend kind;
    std::unique_ptr<PhysicsBackend> backend;
    Observer observer;

    std::vector<Collider*> colliders;
    std::vector<Collider*> moving;  // volumes with a body: polled every step
    std::vector<Collider*> dirty;   // marked for a re-read
    std::vector<Transform*> changed;
    std::vector<Rigidbody*> bodies;
    std::vector<Pair> pairs;  // sorted; what was last reported as overlapping
    std::vector<Pair> found;
    PhysicsBackend::Candidates candidates;
    std::vector<Ref<Collider>> pendingInsert;
    std::vector<Event> exits, enters, stays;
    uint64_t nextSerial = 1;
    size_t lastSync = 0;
    bool stepping = false;

    // Binary search, so `pairs` must be sorted. The pointer is good only until `pairs` next
    // changes, and any callback can change it; look the pair up again after each delivery.
    Pair* Find(uint64_t a, uint64_t b) {
        Pair key{a, b, nullptr, nullptr, false, false};
        auto it = std::lower_bound(pairs.begin(), pairs.end(), key);
        return (it != pairs.end() && it->a == a && it->b == b) ? &*it : nullptr;
    }

    // Null when the body sits on the collider's own object. That object is already told as the
    // collider's owner and would otherwise hear the same message twice.
    static GameObject* BodyObject(const Collider& c, const Ref<Rigidbody>& body) {
        Rigidbody* b = body.Get();
        return (b && &b->GetGameObject() != &c.GetGameObject()) ? &b->GetGameObject() : nullptr;
    }

    static Event MakeEvent(Phase phase, const Pair& p, GameObject* bodyA, GameObject* bodyB) {
        Event e{
            phase, p.a, p.b, Ref<Collider>(p.ca), Ref<Collider>(p.cb), Ref<GameObject>(bodyA), Ref<GameObject>(bodyB)};
        // A side only hears Exit after its own Enter (a pair may end half-way through its Enter).
        if (phase == Phase::Exit) {
            e.toA = p.enteredA;
            e.toB = p.enteredB;
        }
        return e;
    }

    // Captures the body objects as attached now, so a later Reattach does not redirect a message
    // that is already queued.
    Event MakeEvent(Phase phase, const Pair& p) const {
        return MakeEvent(phase, p, BodyObject(*p.ca, p.ca->_attached), BodyObject(*p.cb, p.cb->_attached));
    }

    // Tells side A about B: first the observer, then A's own object, then the object of A's body
    // if that is a different one. The refs are tested again before the last send because the first
    // may have destroyed either collider.
    void DeliverA(const Event& e) const {
        Collider* a = e.ca.Get();
        Collider* b = e.cb.Get();
        if (!a || !b || !e.toA) return;
        if (observer) observer(e.phase, *a, *b);
        SendToObject(a->GetGameObject(), e.phase, *b);
        if (GameObject* o = e.bodyA.Get(); o && e.ca && e.cb) SendToObject(*o, e.phase, *b);
    }
    void DeliverB(const Event& e) const {
        Collider* a = e.ca.Get();
        Collider* b = e.cb.Get();
        if (!a || !b || !e.toB) return;
        if (observer) observer(e.phase, *b, *a);
        SendToObject(b->GetGameObject(), e.phase, *a);
        if (GameObject* o = e.bodyB.Get(); o && e.ca && e.cb) SendToObject(*o, e.phase, *a);
    }
    void Deliver(const Event& e) const {
        DeliverA(e);
        DeliverB(e);
    }

    // The one exact test every backend's candidates go through.
    static bool Touch(const ColliderProxy& a, const ColliderProxy& b) {
        using Kind = Collider::ShapeKind;
        // SphereTouchesBox takes the sphere first, so the two mixed cases differ only in which
        // proxy supplies the sphere.
        if (a.kind == Kind::Sphere && b.kind == Kind::Sphere)
            return Overlap::SpheresTouch(a.box.center, a.radius, b.box.center, b.radius);
        if (a.kind == Kind::Sphere) return Overlap::SphereTouchesBox(a.box.center, a.radius, b.box);
        if (b.kind == Kind::Sphere) return Overlap::SphereTouchesBox(b.box.center, b.radius, a.box);
        return Overlap::BoxesTouch(a.box, b.box);
    }

    // Reads isTrigger from the collider itself at every step, which is why Sync does not track it.
    // Both colliders must be registered, since their proxies are read. Two volumes without a body
    // both have an empty `_attached`, but the hasBody test has already turned them away.
    static bool Qualifies(const Collider& a, const Collider& b) {
        if (!a.isTrigger && !b.isTrigger) return false;
        if (!a._proxy->hasBody && !b._proxy->hasBody) return false;
        // Two volumes of one body are parts of the same thing.
        return !(a._attached && a._attached == b._attached);
    }

    // New volumes go into the backend together, at the step after they joined.
    void InsertPending() {
        if (pendingInsert.empty()) return;
        std::vector<ColliderProxy*> batch;
        batch.reserve(pendingInsert.size());
        // A volume destroyed or removed since it joined shows up as an empty ref or a null proxy
        // and is passed over.
        for (auto& r : pendingInsert)
            if (Collider* c = r.Get(); c && c->_proxy && !c->_proxy->inWorld) {
                // Fields set after the volume joined (right after AddComponent, in a later Awake)
                // are read here; from now on only moves, bodies and MarkDirty() make it re-read.
                if (Sync(*c, false)) ++lastSync;
                batch.push_back(c->_proxy);
            }
        pendingInsert.clear();
        backend->Insert(batch);
    }

    // Keeps `moving` dense by putting the last entry into the freed slot: taking B out of [A, B,
    // C] leaves [A, C] with C's index now 1. SIZE_MAX means not listed, and asking for the state
    // it already has does nothing.
    void SetMoving(Collider& c, bool moving_) {
        if (moving_ == (c._movingIndex != SIZE_MAX)) return;
        if (moving_) {
            c._movingIndex = moving.size();
            moving.push_back(&c);
            return;
        }
        Collider* last = moving.back();
        moving[c._movingIndex] = last;
        last->_movingIndex = c._movingIndex;
        moving.pop_back();
        // Has to come last: when `c` is itself the last entry, the lines above write its old index
        // back into it.
        c._movingIndex = SIZE_MAX;
    }

    static void Watch(Collider& c) {
        c._watching = true;
        c.GetTransform().Watch();
    }
    // A collider torn down with its object has no hierarchy left to unwatch; the object takes
    // the watches of its subtree off the surviving ancestors itself.
    static void Unwatch(Collider& c) {
        if (!c._watching) return;
        c._watching = false;
        if (c.HasOwner() && c.GetGameObject().IsAlive()) c.GetTransform().Unwatch();
    }

    // Re-reads the volumes at or below a transform whose pose changed. They may belong to
    // another world: the transforms' change log is shared.
    void SyncBelow(Transform& t) {
        if (uint32_t watches = t.WatchCount()) {
            // The transform itself comes first and is no volume; stop once all are found.
            const auto& components = t.GetGameObject().Components();
            for (size_t i = 1; i < components.size() && watches > 0; ++i) {
                auto* c = dynamic_cast<Collider*>(components[i].get());
                if (!c || !c->_world) continue;
                --watches;
                // The sync goes through the collider's own world, because its proxy belongs to
                // that world's backend. Only this world's volumes count towards its lastSync.
                if (c->_world->_impl->Sync(*c, false) && c->_world->_impl.get() == this) ++lastSync;
            }
        }
        const size_t children = t.ChildCount();
        for (size_t i = 0; i < children; ++i) {
            Transform* child = t.GetChild(i);
            // Subtrees without a watched transform are skipped, so the cost follows the number of
            // volumes and not the size of the hierarchy.
            if (child->IsWatchedBelow()) SyncBelow(*child);
        }
    }

    // Pushes the collider's pose and size into the backend when anything about them changed.
    bool Sync(Collider& c, bool force) {
        // Returns whether anything was pushed. The chain version covers the pose, while center and
        // dims cover edits to the fields. `force` skips the comparison for a first registration
        // and for volumes marked dirty.
        uint64_t version = c.GetTransform().ChainVersion();
        Vector3 dims = c.LocalDims();
        if (!force && version == c._syncedVersion && c.center == c._syncedCenter && dims == c._syncedDims) return false;
        c._syncedVersion = version;
        c._syncedCenter = c.center;
        c._syncedDims = dims;
        Collider::WorldShape s = c.ComputeWorldShape();
        ColliderProxy& p = *c._proxy;
        p.box.center = s.center;
        if (s.kind == Collider::ShapeKind::Sphere) {
            p.radius = s.radius;
        } else {
            p.box.axes = Overlap::Axes(s.rotation);
            p.box.half = s.halfExtents;
        }
        // The proxy's shape is filled in before this call because the backend's contract expects
        // it to be up to date already.
        backend->Moved(p, s);
        return true;
    }

    // Drops every pair of `c`, returning exits for the sides that had entered.
    std::vector<Event> TakePairsOf(const Collider& c, GameObject* bodyObject) {
        // The exits are only collected here and the caller delivers them later, once its own state
        // is settled; sending them inside the loop would let callbacks change `pairs` while it is
        // being walked. A pair that neither side had entered goes without an exit.
        std::vector<Event> out;
        uint64_t s = c._serial;
        for (const Pair& p : pairs) {
            if ((p.a != s && p.b != s) || !(p.enteredA || p.enteredB)) continue;
            // For the side of `c` the caller names the body object, so that the exit reaches the
            // body the contact was made with.
            GameObject* bodyA = p.a == s ? bodyObject : BodyObject(*p.ca, p.ca->_attached);
            GameObject* bodyB = p.b == s ? bodyObject : BodyObject(*p.cb, p.cb->_attached);
            out.push_back(MakeEvent(Phase::Exit, p, bodyA, bodyB));
        }
        std::erase_if(pairs, [s](const Pair& p) { return p.a == s || p.b == s; });
        return out;
    }

    // Re-reads which body a collider belongs to. A change restarts its contacts: they exit now
    // (telling the old body) and enter again on the next step if they still qualify.
    void Reattach(Collider& c) {
        Rigidbody* body = c.FindRigidbody();
        if (body == c._attached.Get()) return;
        // Must run before `_attached` is reset, while the old body can still be found.
        std::vector<Event> ended = TakePairsOf(c, BodyObject(c, c._attached));
        c._attached.Reset(body);
        ColliderProxy& p = *c._proxy;
        if (p.hasBody != (body != nullptr)) {
            p.hasBody = body != nullptr;
            // Only volumes with a body are polled at each step, so gaining or losing one moves the
            // collider into or out of `moving`.
            SetMoving(c, p.hasBody);
            if (p.inWorld) backend->BodyChanged(p);
        }
        // Delivered last, so callbacks find the new body attached and the old pairs gone.
        for (const Event& e : ended) Deliver(e);
    }
};

bool PhysicsWorld::Has(Backend backend) { return backend == Backend::Triggers || kHasBullet; }
PhysicsWorld::Backend PhysicsWorld::DefaultBackend() {
    // The environment is read once, at first need, and the answer is kept. A SetDefaultBackend
    // call made before that means the variable is never looked at.
    if (!g_defaultBackend) g_defaultBackend = FromEnvironment();
    return *g_defaultBackend;
}
void PhysicsWorld::SetDefaultBackend(Backend backend) { g_defaultBackend = Checked(backend); }

PhysicsWorld::PhysicsWorld() : PhysicsWorld(DefaultBackend()) {}
PhysicsWorld::PhysicsWorld(Backend backend) : _impl(std::make_unique<Impl>(Checked(backend))) {}

PhysicsWorld::Backend PhysicsWorld::GetBackend() const { return _impl->kind; }
void PhysicsWorld::SetObserver(Observer observer) { _impl->observer = std::move(observer); }

// Colliders and bodies may outlive the world, so their links to it are cleared; their later
// OnDisable or destructor then finds no world and does nothing. No exits are sent from here.
PhysicsWorld::~PhysicsWorld() {
    for (Collider* c : _impl->colliders) {
        Impl::Unwatch(*c);
        c->_movingIndex = SIZE_MAX;
        c->_dirtyQueued = false;
        _impl->backend->Erase(*c->_proxy);
        delete c->_proxy;
        c->_proxy = nullptr;
        c->_world = nullptr;
        c->_attached.Reset();
    }
    for (Rigidbody* b : _impl->bodies) b->_world = nullptr;
}

size_t PhysicsWorld::ColliderCount() const { return _impl->colliders.size(); }
size_t PhysicsWorld::OverlapCount() const { return _impl->pairs.size(); }
size_t PhysicsWorld::LastSyncCount() const { return _impl->lastSync; }

// Does nothing for a collider that is already in a world, this one or another. The volume is
// registered at once but can report overlaps only after the next Step has inserted it.
void PhysicsWorld::Add(Collider& c) {
    if (c._world) return;
    Impl& m = *_impl;
    const Collider::ShapeKind kind = c.ComputeWorldShape().kind;
    // The world owns the proxy from here on through a raw pointer, and frees it in Remove or in
    // its destructor.
    ColliderProxy* p = m.backend->Create(kind).release();
    p->collider = &c;
    p->kind = kind;

    c._world = this;
    c._proxy = p;
    // Serials are never reused. A collider that is disabled and enabled again gets a new one, so
    // events still queued for its earlier registration find no pair.
    c._serial = p->serial = m.nextSerial++;
    c._index = m.colliders.size();
    m.colliders.push_back(&c);
    c._attached.Reset(c.FindRigidbody());
    p->hasBody = c._attached.Get() != nullptr;
    m.SetMoving(c, p->hasBody);
    Impl::Watch(c);
    // Forced, because the synced values may be left over from an earlier registration and match by
    // chance, while the new proxy is still blank.
    m.Sync(c, true);
    m.pendingInsert.emplace_back(&c);
}

// With `notify` false the pairs vanish silently, which is what the destructor and OnDestroy ask
// for. All bookkeeping is finished before the first exit goes out, so a callback may remove or add
// colliders, even this one.
void PhysicsWorld::Remove(Collider& c, bool notify) {
    if (c._world != this) return;
    Impl& m = *_impl;
    // The backend has to let go of the proxy before it is deleted.
    m.backend->Erase(*c._proxy);
    delete c._proxy;
    c._proxy = nullptr;
    // The last collider fills the gap and takes over the index, so removal needs no search.
    Collider* last = m.colliders.back();
    m.colliders[c._index] = last;
    last->_index = c._index;
    m.colliders.pop_back();
    m.SetMoving(c, false);
    if (c._dirtyQueued) {
        // `dirty` holds raw pointers that the next Step would follow, so the entry cannot be left
        // behind.
        std::erase(m.dirty, &c);
        c._dirtyQueued = false;
    }
    Impl::Unwatch(c);
    // Cleared before any exit is sent, so a nested Remove of the same collider returns at its
    // first test.
    c._world = nullptr;

    // Reads `_attached` before the reset below, because the body's object must hear the exits too.
    std::vector<Impl::Event> ended = m.TakePairsOf(c, Impl::BodyObject(c, c._attached));
    c._attached.Reset();
    if (!notify) return;
    for (const Impl::Event& e : ended) m.Deliver(e);
}

void PhysicsWorld::Add(Rigidbody& body) {
    if (body._world) return;
    body._world = this;
    body._index = _impl->bodies.size();
    _impl->bodies.push_back(&body);
    if (!body.HasOwner()) return;
    // Held as refs because Reattach sends exits, and a callback may destroy colliders further down
    // the list. Those registered with another world, or with none, are left alone.
    std::vector<Ref<Collider>> below;
    for (Collider* c : body.GetGameObject().GetComponentsInChildren<Collider>(true)) below.emplace_back(c);
    for (auto& r : below)
        if (Collider* c = r.Get(); c && c->_world == this) _impl->Reattach(*c);
}

// With `refresh` set, the colliders below look for a body again and may settle on one higher up;
// without it they are not re-read.
void PhysicsWorld::Remove(Rigidbody& body, bool refresh) {
    if (body._world != this) return;
    Impl& m = *_impl;
    Rigidbody* last = m.bodies.back();
    m.bodies[body._index] = last;
    last->_index = body._index;
    m.bodies.pop_back();
    body._world = nullptr;
    if (!refresh || !body.HasOwner()) return;
    std::vector<Ref<Collider>> below;
    for (Collider* c : body.GetGameObject().GetComponentsInChildren<Collider>(true)) below.emplace_back(c);
    for (auto& r : below)
        if (Collider* c = r.Get(); c && c->_world == this) m.Reattach(*c);
}

void PhysicsWorld::MarkDirty(Collider& c) {
    // The flag keeps a collider in `dirty` at most once, however often it is marked between steps.
    // Step clears it when it re-reads the volume.
    if (c._world != this || c._dirtyQueued) return;
    c._dirtyQueued = true;
    _impl->dirty.push_back(&c);
}

// Runs one fixed step in a set order: apply the bodies' pending moves, bring changed volumes up to
// date, insert new ones, find the touching pairs, compare them with the last step's, and only then
// send messages. Poses are thus settled before the search, and the new pairs are in place before
// the first callback.
void PhysicsWorld::Step() {
    Impl& m = *_impl;
    if (m.stepping) return;  // a callback asking for a step gets none: one per fixed step
    m.stepping = true;
    // Clears the flag however Step is left. If an exception from a callback left it set, every
    // later Step would return at once.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m.stepping};

    // Moves go first so that this same step sees the bodies at their new positions.
    for (size_t i = 0; i < m.bodies.size(); ++i) {
        Rigidbody* b = m.bodies[i];
        if (!b->_pendingMove) continue;
        Vector3 target = *b->_pendingMove;
        b->_pendingMove.reset();
        b->GetTransform().SetPosition(target);
    }

    m.lastSync = 0;
    // A volume re-read here compares equal when SyncBelow reaches it and is not counted twice. The
    // forced pass over `dirty` can count it again.
    for (Collider* c : m.moving)
        if (m.Sync(*c, false)) ++m.lastSync;
    Transform::TakeChangeLog(m.changed);
    for (Transform* t : m.changed) m.SyncBelow(*t);
    m.changed.clear();
    for (Collider* c : m.dirty) {
        c->_dirtyQueued = false;
        if (m.Sync(*c, true)) ++m.lastSync;
    }
    m.dirty.clear();
    m.InsertPending();

    m.candidates.clear();
    m.backend->FindCandidates(m.candidates);
    m.found.clear();
    for (auto [pa, pb] : m.candidates) {
        Collider* a = pa->collider;
        Collider* b = pb->collider;
        if (!Impl::Qualifies(*a, *b) || !Impl::Touch(*pa, *pb)) continue;
        // The lower serial goes first, so a candidate listed as (7, 3) becomes (3, 7). The same
        // pair then always has the same key, which the duplicate removal and the comparison with
        // the last step rely on.
        if (a->_serial > b->_serial) std::swap(a, b);
        m.found.push_back({a->_serial, b->_serial, a, b, false, false});
    }
    std::sort(m.found.begin(), m.found.end());
    m.found.erase(std::unique(m.found.begin(), m.found.end(),
                              [](const Impl::Pair& x, const Impl::Pair& y) { return x.a == y.a && x.b == y.b; }),
                  m.found.end());

    // Events are fixed before any callback runs; callbacks may end pairs, which are then skipped.
    m.exits.clear();
    m.enters.clear();
    m.stays.clear();
    size_t i = 0, j = 0;
    // Merges two sorted lists. With pairs (1,2), (1,4) and found (1,4), (2,3): (1,2) is only in
    // the old list and exits, (1,4) is in both and stays, (2,3) is new and enters.
    while (i < m.pairs.size() || j < m.found.size()) {
        if (j == m.found.size() || (i < m.pairs.size() && m.pairs[i] < m.found[j])) {
            m.exits.push_back(m.MakeEvent(Phase::Exit, m.pairs[i]));
            ++i;
        } else if (i == m.pairs.size() || m.found[j] < m.pairs[i]) {
            m.enters.push_back(m.MakeEvent(Phase::Enter, m.found[j]));
            // A new pair gets its Stay in the same step as its Enter.
            m.stays.push_back(m.MakeEvent(Phase::Stay, m.found[j]));
            ++j;
        } else {
            // Entries in `found` start with both flags false. Without this copy an ongoing pair
            // would lose its Stay messages and its final Exit.
            m.found[j].enteredA = m.pairs[i].enteredA;
            m.found[j].enteredB = m.pairs[i].enteredB;
            m.stays.push_back(m.MakeEvent(Phase::Stay, m.found[j]));
            ++i;
            ++j;
        }
    }
    // Swapped before delivery, so Find, OverlapCount and any removal made by a callback work on
    // the current pairs.
    m.pairs.swap(m.found);

    for (const Impl::Event& e : m.exits) m.Deliver(e);
    // Each side is marked before it hears Enter, so an Exit sent from inside that Enter reaches it.
    for (const Impl::Event& e : m.enters) {
        if (Impl::Pair* p = m.Find(e.a, e.b)) {
            p->enteredA = true;
            m.DeliverA(e);
        }
        // Looked up afresh because side A's Enter may have ended the pair or shifted the vector;
        // if it is gone, side B hears no Enter.
        if (Impl::Pair* p = m.Find(e.a, e.b)) {
            p->enteredB = true;
            m.DeliverB(e);
        }
    }
    for (const Impl::Event& e : m.stays) {
        // A pair ended by an earlier callback is no longer found and its Stay is dropped. Each
        // side is looked up separately, since A's callback may end the pair before B's turn.
        if (Impl::Pair* p = m.Find(e.a, e.b); p && p->enteredA) m.DeliverA(e);
        if (Impl::Pair* p = m.Find(e.a, e.b); p && p->enteredB) m.DeliverB(e);
    }
    m.exits.clear();
    m.enters.clear();
    m.stays.clear();
}

}  // namespace Engine
