#pragma once
// The text of "TipJarEndTime": ISO 8601 local time with its offset, whole seconds
// (2026-12-26T21:30:00+01:00). Reading also takes a culture's general date-time text as older
// saves and hand edits hold it ("12/26/2026 9:30:00 PM", "26/12/2026 21:30:00",
// "26.12.2026 21:30:00"), taken at the clock's offset now.
#include <optional>
#include <string>

#include "engine/core/LocalClock.h"

namespace garmora {

std::string TipJarEndTimeText(eng::LocalTime t);
// None when the text is neither form.
std::optional<eng::LocalTime> ReadTipJarEndTime(const std::string& text, int utcOffsetSeconds);

}  // namespace garmora
