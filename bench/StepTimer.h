#pragma once
// The time a frame spends in the physics module's steps: two bench-only modules, ordered right before and
// right after the physics module, read the clock around it in every fixed step of every engine.
namespace bench {

// Seconds spent inside physics steps since the program started, and the steps taken.
double PhysicsStepSeconds();
long PhysicsSteps();

} // namespace bench
