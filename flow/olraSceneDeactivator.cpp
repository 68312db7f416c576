/*
 * Polls the checkpoint's playerEntered flag each frame and destroys its own object once set.
 */
#include "flow/olraSceneDeactivator.h"

#include "hero/Checkpoint.h"

PLATFORM_REGISTER(olraSceneDeactivator, platform::Behaviour, FIELDS(myCheck))

void olraSceneDeactivator::OnUpdate() {
    if (myCheck->Need<Checkpoint>().playerEntered) platform::Destroy(&gameObject());
}
