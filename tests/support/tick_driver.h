// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>

#include "experiment/controls.h"
#include "experiment/form1.h"

namespace support {

// Plays the timers of a Form1 on a simulated clock, in milliseconds. A timer switched on, or given
// a new interval while on, is due one interval later; Timer events are delivered one at a time in
// the order they fall due (a tie goes to the timer armed first), each only after the previous
// handler has returned, so a handler that switches a timer on or off is honoured at once.
class TickDriver final : private experiment::ChangeListener {
  public:
    explicit TickDriver(experiment::Form1& form);
    ~TickDriver();
    TickDriver(const TickDriver&) = delete;
    TickDriver& operator=(const TickDriver&) = delete;

    std::int64_t now() const { return now_; }

    // Delivers every event due up to now() + milliseconds, then sets the clock there.
    void advance(std::int64_t milliseconds);
    // Moves the clock to the next due event and delivers it; false when no timer is armed.
    bool deliverNext();
    // When the next event falls due, if any timer is armed.
    std::optional<std::int64_t> nextDue() const;

    std::int64_t ballTicks() const { return ball_.delivered; }
    std::int64_t stopwatchTicks() const { return stopwatch_.delivered; }

  private:
    struct Schedule {
        std::optional<std::int64_t> due;
        std::uint64_t armedOrder = 0;
        std::int64_t delivered = 0;
    };

    void propertyChanged(const experiment::Control& control,
                         experiment::PropertyName property) override;
    void rearm(const experiment::Timer& timer, Schedule& schedule);
    const Schedule* earliest() const;

    experiment::Form1& form_;
    std::int64_t now_ = 0;
    std::uint64_t armings_ = 0;
    Schedule ball_;
    Schedule stopwatch_;
};

}  // namespace support
