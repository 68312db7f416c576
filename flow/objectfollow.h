#pragma once
#include "flow/CameraFollow.h"

// The follow camera's steps for a plain object: no turning and no orbit by input. Without a water
// filter its default offset stays zero, so it collapses onto its target.
class objectfollow : public CameraFollow {
public:
    void OnCreated() override;

protected:
    bool turns() const override { return false; }
};
