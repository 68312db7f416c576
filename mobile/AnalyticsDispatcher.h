#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/services/Analytics.h"

namespace Zorvik {

// Builds one usage event at a time and sends it to the analytics service; nothing comes back.
class AnalyticsDispatcher {
public:
    using Value = platform::Analytics::Value;

    AnalyticsDispatcher() = default;

    void beginEvent(std::string_view name);
    void addEventData(std::string_view name, int32_t data);
    void addEventData(std::string_view name, float data);
    void addEventData(std::string_view name, std::string_view data);
    void addEventData(std::string_view name, const char* data) { addEventData(name, std::string_view(data)); }
    // Marks a key as present: the integer 1.
    void addEventData(std::string_view name);
    void endEvent();
    void sendEventWithoutData(std::string_view eventName);

    const std::string& eventName() const { return _eventName; }
    const std::map<std::string, Value>& eventData() const { return _eventData; }

private:
    std::string _eventName;
    std::map<std::string, Value> _eventData;
};

} // namespace Zorvik
