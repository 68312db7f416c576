#include "platform/physics/ContactTracker.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <typeinfo>

#include "platform/physics/Contact.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

namespace platform {

using namespace physics_internal;

namespace {

// The collider every point of an object names when the object is no compound, known from its tag.
Collider* FixedColliderOf(const btCollisionObject* o) {
    auto* tag = static_cast<const ObjectTag*>(o->getUserPointer());
    if (!tag) return nullptr;
    return tag->collider ? tag->collider : tag->only;
}

} // namespace

bool ContactTracker::WasTouching(const PairKey& k) const {
    auto it = std::lower_bound(previous_.begin(), previous_.end(), k,
                               [](const Pair& p, const PairKey& key) { return p.key < key; });
    return it != previous_.end() && it->key == k && !it->trigger;
}

void ContactTracker::Scan(btDispatcher& dispatcher) {
    current_.clear();
    ForEachManifold(dispatcher, [&](btPersistentManifold* m) {
        const int points = m->getNumContacts();
        if (points == 0) return;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        // Outside a compound every point names the same two colliders: the pair is decided once, by its
        // first touching point.
        Collider* f0 = FixedColliderOf(o0);
        Collider* f1 = FixedColliderOf(o1);
        const bool fixed0 = f0 || !o0->getCollisionShape()->isCompound();
        const bool fixed1 = f1 || !o1->getCollisionShape()->isCompound();
        if ((fixed0 && !f0) || (fixed1 && !f1)) return;
        const bool once = fixed0 && fixed1;
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            Collider* c0 = fixed0 ? f0 : PhysicsWorld::ColliderOf(o0, pt.m_index0);
            Collider* c1 = fixed1 ? f1 : PhysicsWorld::ColliderOf(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) {
                if (once) break;
                continue;
            }
            if (c0->creationIndex() > c1->creationIndex()) std::swap(c0, c1);
            PairKey key{c0->creationIndex(), c1->creationIndex()};
            const bool trigger = c0->trigger_ || c1->trigger_;
            bool counts;
            if (trigger) {
                counts = c0->body_ || c1->body_;
            } else {
                bool dyn0 = c0->body_ && !c0->body_->isKinematic;
                bool dyn1 = c1->body_ && !c1->body_->isKinematic;
                counts = dyn0 || dyn1;
            }
            if (!counts) {
                if (once) break;
                continue;
            }
            // Triggers need overlap. A collision also touches where the solver stopped a body at a point
            // ahead (it arrived there in this step), and keeps touching while a point lasts at Bullet's
            // breaking distance (not the wider one of a fast pair).
            bool touching = pt.getDistance() <= 0.f ||
                            (!trigger && (pt.m_appliedImpulse > 0.f ||
                                          (pt.getDistance() <= BaseBreaking(o0, o1) && WasTouching(key))));
            if (!touching) continue;
            current_.push_back(Pair{key, c0, c1, trigger});
            if (once) break;
        }
    });
    std::sort(current_.begin(), current_.end(), [](const Pair& a, const Pair& b) { return a.key < b.key; });
    current_.erase(std::unique(current_.begin(), current_.end(),
                               [](const Pair& a, const Pair& b) { return a.key == b.key; }),
                   current_.end());
}

namespace {

// Whether components of a type take contact calls (are behaviours), found once per type.
bool Receives(const Component& c) {
    struct Entry {
        const std::type_info* type = nullptr;
        bool receives = false;
    };
    static thread_local Entry cache[64];
    const std::type_info& type = typeid(c);
    Entry& e = cache[(reinterpret_cast<uintptr_t>(&type) >> 4) & 63];
    if (e.type != &type) {
        e.type = &type;
        e.receives = dynamic_cast<const Behaviour*>(&c) != nullptr;
    }
    return e.receives;
}

void AddBehaviours(const GameObject& g, std::vector<Behaviour*>& out) {
    for (const auto& c : g.components())
        if (Receives(*c)) out.push_back(static_cast<Behaviour*>(c.get()));
}

// The behaviours a contact is told to, taken before the first call: what the calls add waits for the next
// contact, what they remove is skipped.
class Recipients {
public:
    void Collect(const GameObject& g, Behaviour* const* from, Behaviour* const* to) {
        if (!g.activeInHierarchy() || g.isRemoving()) return;
        for (; from != to; ++from)
            if (!(*from)->isRemoving()) Add(*from);
    }
    size_t size() const { return size_; }
    // While no object was destroyed since the list was taken (`fresh`), what it holds is there.
    Behaviour* Get(size_t i, bool fresh) const {
        const Entry& e = i < kInline ? inline_[i] : more_[i - kInline];
        return fresh ? e.behaviour : e.ref.get();
    }

private:
    struct Entry {
        Behaviour* behaviour = nullptr;
        Ref<Behaviour> ref;
    };
    void Add(Behaviour* b) {
        if (size_ < kInline)
            inline_[size_] = Entry{b, b};
        else
            more_.push_back(Entry{b, b});
        ++size_;
    }
    static constexpr size_t kInline = 8;
    Entry inline_[kInline];
    std::vector<Entry> more_;
    size_t size_ = 0;
};

} // namespace

const ContactReceivers& ContactTracker::ReceiversOf(Collider& c, Rigidbody* body) {
    ContactReceivers& r = c.receivers_;
    const GameObject& own = c.gameObject();
    // The same body has the same object while no object was destroyed.
    if (r.epoch == Object::Epoch() && r.body == body && r.ownComponents == own.components().size() &&
        (!r.bodyObject || r.bodyComponents == r.bodyObject->components().size()))
        return r;
    r.epoch = Object::Epoch();
    r.body = body;
    r.bodyObject = body && &body->gameObject() != &own ? &body->gameObject() : nullptr;
    r.ownComponents = static_cast<uint32_t>(own.components().size());
    r.bodyComponents = r.bodyObject ? static_cast<uint32_t>(r.bodyObject->components().size()) : 0;
    r.behaviours.clear();
    AddBehaviours(own, r.behaviours);
    r.own = r.behaviours.size();
    if (r.bodyObject) AddBehaviours(*r.bodyObject, r.behaviours);
    return r;
}

void ContactTracker::Deliver(Collider& self, Collider& other, bool trigger, Phase phase,
                             const Ref<Collider>& selfRef, const Ref<Collider>& otherRef) {
    Rigidbody* body = self.attachedRigidbody();
    const ContactReceivers& receivers = ReceiversOf(self, body);
    if (receivers.behaviours.empty()) return;
    Recipients recipients;
    Behaviour* const* all = receivers.behaviours.data();
    recipients.Collect(self.gameObject(), all, all + receivers.own);
    if (receivers.bodyObject)
        recipients.Collect(*receivers.bodyObject, all + receivers.own, all + receivers.behaviours.size());
    if (recipients.size() == 0) return;
    Contact contact;
    if (!trigger) {
        contact.collider = &other;
        contact.rigidbody = other.attachedRigidbody();
        Vector3 vs = body ? body->preSolveVelocity() : Vector3::zero();
        Vector3 vo = contact.rigidbody ? contact.rigidbody->preSolveVelocity() : Vector3::zero();
        contact.relativeVelocity = vs - vo;
    }
    static const char* const kTrigger[] = {"trigger enter", "trigger stay", "trigger exit"};
    static const char* const kCollision[] = {"collision enter", "collision stay", "collision exit"};
    const char* name = (trigger ? kTrigger : kCollision)[static_cast<int>(phase)];
    // Both sides are there now; while no object is destroyed, they stay.
    const uint64_t epoch = Object::Epoch();
    for (size_t i = 0; i < recipients.size(); ++i) {
        const bool fresh = Object::Epoch() == epoch;
        Behaviour* b = recipients.Get(i, fresh);
        // Either side may have gone in an earlier call.
        if (!b || (!fresh && (!selfRef || !otherRef)) || !b->gameObject().activeInHierarchy()) continue;
        Engine::Guard(b, name, [&] {
            if (trigger) {
                if (phase == Phase::Enter) b->OnTriggerBegin(other);
                if (phase == Phase::Stay) b->OnTriggerHold(other);
                if (phase == Phase::Exit) b->OnTriggerEnd(other);
            } else {
                if (phase == Phase::Enter) b->OnContactBegin(contact);
                if (phase == Phase::Stay) b->OnContactHold(contact);
                if (phase == Phase::Exit) b->OnContactEnd(contact);
            }
        });
    }
}

void ContactTracker::Dispatch() {
    struct Event {
        Pair pair;
        Phase phase;
    };
    std::vector<Event> events;
    events.reserve(current_.size() + 4);
    size_t i = 0, j = 0;
    auto alive = [](const Ref<Collider>& r) {
        Collider* c = r.get();
        return c && c->isLive() && c->registered_;
    };
    while (i < previous_.size() || j < current_.size()) {
        if (j == current_.size() || (i < previous_.size() && previous_[i].key < current_[j].key)) {
            // Gone: an exit only when both colliders are still there and switched on.
            if (alive(previous_[i].a) && alive(previous_[i].b)) events.push_back({previous_[i], Phase::Exit});
            ++i;
        } else if (i == previous_.size() || current_[j].key < previous_[i].key) {
            events.push_back({current_[j], Phase::Enter});
            ++j;
        } else {
            if (current_[j].trigger == previous_[i].trigger) {
                events.push_back({current_[j], Phase::Stay});
            } else {
                // The trigger flag changed while touching: one kind of contact ends, the other begins.
                events.push_back({previous_[i], Phase::Exit});
                events.push_back({current_[j], Phase::Enter});
            }
            ++i;
            ++j;
        }
    }
    previous_.swap(current_);
    for (Event& e : events) {
        for (int side = 0; side < 2; ++side) {
            const Ref<Collider>& selfRef = side == 0 ? e.pair.a : e.pair.b;
            const Ref<Collider>& otherRef = side == 0 ? e.pair.b : e.pair.a;
            Collider* self = selfRef.get();
            Collider* other = otherRef.get();
            if (!self || !other) break;
            Deliver(*self, *other, e.pair.trigger, e.phase, selfRef, otherRef);
        }
    }
}

} // namespace platform
