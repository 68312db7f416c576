/*
 * Sets the poster's visibility from the checkpoint's flag every frame, in both directions.
 */
#include "flow/dblJumpInstruction.h"

#include "hero/Checkpoint.h"

PLATFORM_REGISTER(dblJumpInstruction, platform::Behaviour, FIELDS(myCheckpoint, myPoster))

void dblJumpInstruction::OnUpdate() {
    myPoster->SetActive(myCheckpoint->Need<Checkpoint>().playerEntered);
}
