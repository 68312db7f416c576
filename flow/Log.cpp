/*
 * Builds a log line and stamps it with the date and the game time; equality compares all four
 * fields, so the same message logged twice at one game time gives equal lines.
 */
#include "flow/Log.h"

#include "platform/core/Text.h"

Log::Log(const std::string& message, const Color& messageColor, float time)
    : Message("[" + platform::ShortDateText() + "] : " + message), MessageColor(messageColor), Time(time),
      StartTime(platform::Time::time()) {}

bool Log::operator==(const Log& o) const {
    return Message == o.Message && MessageColor == o.MessageColor && Time == o.Time &&
           StartTime == o.StartTime;
}
