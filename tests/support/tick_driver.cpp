// SPDX-License-Identifier: GPL-3.0-or-later
#include "tick_driver.h"

namespace support {

using experiment::Control;
using experiment::Form1;
using experiment::PropertyName;
using experiment::Timer;

// Turns each timer's Enabled and Interval into a due time on a clock that only deliverNext() and
// advance() move. Changes reach it through propertyChanged(). A timer already running now would
// report no change, so both are armed here, the ball's first, which gives it precedence in a tie.
TickDriver::TickDriver(Form1& form) : form_(form) {
    form_.addListener(*this);
    rearm(form_.time, ball_);
    rearm(form_.time2, stopwatch_);
}

TickDriver::~TickDriver() {
    form_.removeListener(*this);
}

void TickDriver::propertyChanged(const Control& control, PropertyName property) {
    // Other properties must not restart a timer's wait.
    if (property != PropertyName::Enabled && property != PropertyName::Interval) {
        return;
    }
    if (&control == &form_.time) {
        rearm(form_.time, ball_);
    } else if (&control == &form_.time2) {
        rearm(form_.time2, stopwatch_);
    }
}

void TickDriver::rearm(const Timer& timer, Schedule& schedule) {
    if (timer.Enabled && timer.Interval > 0) {
        // With the clock at 100 and an interval of 50 the tick is due at 150. Arming again
        // restarts the wait and moves the timer behind the other in a tie.
        schedule.due = now_ + timer.Interval;
        schedule.armedOrder = ++armings_;
    } else {
        schedule.due.reset();
    }
}

const TickDriver::Schedule* TickDriver::earliest() const {
    const Schedule* next = nullptr;
    for (const Schedule* schedule : {&ball_, &stopwatch_}) {
        if (!schedule->due) {
            continue;
        }
        if (next == nullptr || *schedule->due < *next->due ||
            (*schedule->due == *next->due && schedule->armedOrder < next->armedOrder)) {
            next = schedule;
        }
    }
    return next;
}

std::optional<std::int64_t> TickDriver::nextDue() const {
    const Schedule* next = earliest();
    return next == nullptr ? std::nullopt : next->due;
}

bool TickDriver::deliverNext() {
    const Schedule* next = earliest();
    if (next == nullptr) {
        return false;
    }
    const bool ball = next == &ball_;
    Schedule& schedule = ball ? ball_ : stopwatch_;
    const Timer& timer = ball ? form_.time : form_.time2;
    now_ = *schedule.due;
    // Periodic: the next tick is one interval after this one was due, whatever the handler took.
    schedule.due = now_ + timer.Interval;
    ++schedule.delivered;
    // The next due time is already set, so a handler that switches its timer off clears it through
    // propertyChanged().
    if (ball) {
        form_.time_Timer();
    } else {
        form_.time2_Timer();
    }
    return true;
}

void TickDriver::advance(std::int64_t milliseconds) {
    const std::int64_t until = now_ + milliseconds;
    // Asked anew after each delivery, as handlers can rearm timers. From 0, an interval of 50 and
    // advance(120) give ticks at 50 and 100.
    for (auto due = nextDue(); due && *due <= until; due = nextDue()) {
        deliverNext();
    }
    now_ = until;
}

}  // namespace support
