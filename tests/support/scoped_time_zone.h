#pragma once
// Sets the process time zone (TZ) for the lifetime of the object and puts the
// previous value back afterwards, so a test's zone never leaks into the next.

#include <optional>
#include <string>

class ScopedTimeZone {
public:
    // tz is a TZ value such as "UTC" or "CET-1CEST,M3.5.0,M10.5.0/3".
    explicit ScopedTimeZone(const std::string& tz);
    ~ScopedTimeZone();
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> previous_;  // empty: TZ was not set
};
