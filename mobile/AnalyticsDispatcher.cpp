/*
 * Collects an event's name and typed values, then hands both to the analytics service.
 * beginEvent() must come first, because it drops the previous event's values, which endEvent()
 * leaves in place.
 */
#include "mobile/AnalyticsDispatcher.h"

namespace Zorvik {

void AnalyticsDispatcher::beginEvent(std::string_view name) {
    _eventName = std::string(name);
    _eventData.clear();
}

void AnalyticsDispatcher::addEventData(std::string_view name, int32_t data) {
    // A key added twice keeps its later value.
    _eventData[std::string(name)] = Value(std::in_place_type<int>, data);
}

void AnalyticsDispatcher::addEventData(std::string_view name, float data) {
    _eventData[std::string(name)] = Value(std::in_place_type<float>, data);
}

void AnalyticsDispatcher::addEventData(std::string_view name, std::string_view data) {
    _eventData[std::string(name)] = Value(std::in_place_type<std::string>, data);
}

void AnalyticsDispatcher::addEventData(std::string_view name) {
    addEventData(name, int32_t{1});
}

void AnalyticsDispatcher::endEvent() {
    // The service's answer changes nothing in the game: a lost event is not retried.
    (void)platform::Analytics::CustomEvent(_eventName, _eventData);
}

void AnalyticsDispatcher::sendEventWithoutData(std::string_view eventName) {
    // This also empties an event still being built, while its name stays.
    _eventData.clear();
    (void)platform::Analytics::CustomEvent(std::string(eventName));
}

} // namespace Zorvik
