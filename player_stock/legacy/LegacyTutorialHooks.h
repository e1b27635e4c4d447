#pragma once
// The tutorial's move-around (step 4) and look-around (step 3) reports of the older controls:
// each control reports its first use once.
namespace garmora {

void ReportLegacyMoveAround(bool& once);
void ReportLegacyLookAround(bool& once);

}  // namespace garmora
