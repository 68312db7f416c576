#pragma once
#include <limits>
#include <memory>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Vector.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Component.h"

class btTypedConstraint;

namespace platform {

class PhysicsWorld;

// Base of the joints. A joint needs a body on its own object; without a connected body it holds on to
// the world. Broken joints are destroyed.
class Joint : public Component {
public:
    Ref<Rigidbody> connectedBody;
    Vector3 anchor;          // in this object's space
    Vector3 connectedAnchor; // in the connected body's space, or world space without one
    bool autoConfigureConnectedAnchor = true;
    float breakForce = std::numeric_limits<float>::infinity();
    float breakTorque = std::numeric_limits<float>::infinity();
    bool isBroken() const { return broken_; }
    Joint();
    ~Joint() override;

protected:
    btTypedConstraint* constraint() const { return constraint_.get(); }
    void Attached() override;
    void LiveChanged(bool live) override;
    void Detached() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    bool registered_ = false;
    bool broken_ = false;
    bool configured_ = false; // the automatic anchor was worked out
    std::unique_ptr<btTypedConstraint> constraint_;
    Rigidbody* builtA_ = nullptr;
    Rigidbody* builtB_ = nullptr;
    std::vector<float> builtSignature_;
};

} // namespace platform
