#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/Vector.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/ShapeField.h"
#include "platform/scene/Component.h"

class btCollisionShape;
class btCollisionObject;

namespace platform {

class ContactTracker;
class PhysicsWorld;
template <class T, class Extra> class CreationList;
class Rigidbody;
struct ObjectTag;
class Behaviour;

// The behaviours a collider's contacts are told to: those on its object, then those on its body's object.
// Taken again once objects were made or destroyed (Object::Epoch), its body changed or either object's
// count of components changed, so pointers into it hold while it is current.
struct ContactReceivers {
    uint64_t epoch = ~uint64_t{0};
    const Rigidbody* body = nullptr;
    const GameObject* bodyObject = nullptr; // the body's object when it is not the collider's own
    uint32_t ownComponents = 0, bodyComponents = 0;
    size_t own = 0; // behaviours[0, own) are on the collider's object
    std::vector<Behaviour*> behaviours;
};

// Base of all collider shapes. A collider belongs to the nearest live body on its object or an ancestor;
// without one it is static.
class Collider : public Component {
    // Read for every collider in every sync and contact: first, beside the component's own header.
    bool placed_ = false;
    bool trigger_ = false;
    int layer_ = -1;
    Rigidbody* body_ = nullptr;
    ContactReceivers receivers_; // the next cache line: read at each contact

public:
    ShapeField<bool> isTrigger = false;
    PhysicMaterial material{"Default (Instance)"};

    // Out of line: the Bullet members are incomplete here.
    Collider();
    ~Collider() override;
    Rigidbody* attachedRigidbody() const;
    // World-space axis-aligned box of the shape as placed now.
    Bounds bounds() const;
    Vector3 ClosestPointOnBounds(const Vector3& point) const;
    bool ReadExtra(std::string_view path, Json& out) const override;

    // --- used by the physics module ---
    // Builds the shape at a world scale; null when the geometry is unusable (the module logs it).
    virtual std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale, bool onBody) const = 0;
    virtual Vector3 shapeCenter() const = 0;
    // The geometry fields (at most kSignature values), compared after any collider field was written so
    // that direct field writes take effect.
    static constexpr int kSignature = 8;
    virtual int Signature(float* out) const = 0;

protected:
    void Attached() override;
    void LiveChanged(bool live) override;
    void Detached() override;

private:
    friend class PhysicsWorld;
    template <class, class> friend class CreationList;
    friend class ContactTracker;
    size_t slot_ = ~size_t{0}; // in the world's list
    PhysicsWorld* world_ = nullptr;
    bool registered_ = false;
    bool poseDirty_ = false;
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_; // static colliders and triggers
    std::unique_ptr<ObjectTag> tag_;
    int childIndex_ = -1;                    // in the body's compound
    float local_[7] = {0, 0, 0, 0, 0, 0, 1}; // pose in the body frame: position, rotation (x, y, z, w)
    float signature_[kSignature] = {};
    Vector3 scale_;
};

} // namespace platform
