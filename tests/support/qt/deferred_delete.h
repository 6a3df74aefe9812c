// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace support {

// Deletes what close() or deleteLater() left for later, as the event loop would, without
// waiting for it.
void runDeferredDeletes();

}  // namespace support
