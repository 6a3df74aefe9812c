// SPDX-License-Identifier: GPL-3.0-or-later
#include "deferred_delete.h"

#include <QCoreApplication>
#include <QEvent>

namespace support {

// The null receiver takes in every object of this thread; other kinds of posted events stay
// queued.
void runDeferredDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace support
