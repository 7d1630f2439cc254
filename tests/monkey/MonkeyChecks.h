// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace zel::monkey {

// What must hold after every event the monkey sends; an empty text when all holds, else what
// broke. `ripStartedFrom` is the phase before the event when the event started a rip, else -1.
QString BrokenInvariant(int ripStartedFrom);

// The name fields: at most 12 characters, capitals, no half of a surrogate pair.
QString BrokenNameField(const QString& text);

} // namespace zel::monkey
