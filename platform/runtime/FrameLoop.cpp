// One frame of the engine, in frame order.
#include <algorithm>

#include "platform/runtime/Engine.h"

namespace platform {

void Engine::Frame(double dt) {
    // The clock moves on by the clamped and scaled frame time; then modules deliver what arrived.
    AdvanceClock(dt);
    inFrame_ = true;
    Trace::SetFrame(time_.frameCount);
    for (auto& m : modules_)
        m->FrameBegin();
    // Input is latched for the whole frame.
    for (auto& m : modules_)
        m->LatchInput();
    // New components get their start call (those that came live in this frame wait for the next), then
    // join the call lists of their phases.
    lifecycle_.RunStarts(dispatch_.joining());
    dispatch_.Join();
    // As many fixed physics steps as the frame time owes.
    RunFixedSteps();
    // Per-frame calls.
    dispatch_.Run(DispatchPhase::Update, time_.frameCount, [](Behaviour* b) { b->OnUpdate(); });
    // Routines waiting on time resume.
    routines_.Resume(RoutineWait::Kind::Seconds);
    // Animation and the IK pass.
    for (auto& m : modules_)
        m->Animate();
    // Late pass.
    dispatch_.Run(DispatchPhase::LateUpdate, time_.frameCount, [](Behaviour* b) { b->OnLateUpdate(); });
    // GUI pass, then rendering.
    for (auto& m : modules_)
        m->GuiBegin();
    dispatch_.Run(DispatchPhase::Gui, time_.frameCount, [](Behaviour* b) { b->OnGuiPass(); });
    for (auto& m : modules_)
        m->GuiEnd();
    // End of frame: removals, then scene loads.
    RunFrameEnd();
}

void Engine::AdvanceClock(double dt) {
    double unscaled = std::clamp(dt, 0.0, time_.maximumDeltaTime);
    time_.unscaledDeltaTime = unscaled;
    time_.deltaTime = unscaled * time_.timeScale;
    time_.unscaledTime += unscaled;
    time_.time += time_.deltaTime;
    ++time_.frameCount;
}

void Engine::RunFixedSteps() {
    const double step = time_.fixedDeltaTime;
    if (step <= 0) return;
    time_.accumulator += time_.deltaTime;
    while (time_.accumulator + step * 1e-9 >= step) {
        time_.accumulator -= step;
        time_.inFixedStep = true;
        time_.fixedTime += step;
        dispatch_.Run(DispatchPhase::Step, time_.frameCount, [](Behaviour* b) { b->OnStep(); });
        for (auto& m : modules_)
            m->PhysicsStep(step);
        routines_.Resume(RoutineWait::Kind::Step);
        for (auto& m : modules_)
            m->AfterStep();
        time_.inFixedStep = false;
    }
}

void Engine::RunFrameEnd() {
    for (auto& m : modules_)
        m->FrameEnd();
    lifecycle_.FlushRemovals();
    std::vector<std::function<void()>> work;
    work.swap(frameEndWork_);
    inFrame_ = false; // end-of-frame work may load and unload scenes at once
    for (auto& w : work) {
        try {
            w();
        } catch (...) {
            ReportFailure(nullptr, "end of frame", std::current_exception());
        }
    }
    for (auto& m : modules_)
        m->AfterFrame();
    routines_.Prune();
    inFrame_ = false;
}

} // namespace platform
