#pragma once
// Today's date and the time of day, replaceable in tests.

namespace vanto {

struct LocalDateTime {
    int year, month, day, hour, minute, second;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalDateTime now() const = 0;
};

// The system clock in local time.
const Clock& systemClock();

// A clock that always answers the same moment.
class FixedClock : public Clock {
public:
    explicit FixedClock(LocalDateTime moment) : m_moment(moment) {}
    LocalDateTime now() const override { return m_moment; }
    void set(LocalDateTime moment) { m_moment = moment; }

private:
    LocalDateTime m_moment;
};

}  // namespace vanto
