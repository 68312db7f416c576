#pragma once
#include <vector>

#include "flow/Log.h"
#include "platform/Prelude.h"

// The on-screen message log: lines with a colour and a lifetime, stacked downward from `startRect` and
// fading out in their last second. The first log to start is the instance; the lines live for the run,
// and every log that starts clears them.
class OSLog : public Behaviour {
public:
    Rect startRect;
    int verticalDistance = 10;

    // The first log that started and still exists, else none.
    static OSLog* Instance();
    static Ref<OSLog>& _instance();
    // The live lines, oldest first. Always there, so a line logged before any log started is kept
    // (until one starts) rather than lost in a crash.
    static std::vector<Log>& logs();
    static void LogMessage(const std::string& message, const Color& messageColor, float time);

    void OnStart() override;
    void OnGuiPass() override;
};
