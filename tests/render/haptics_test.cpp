/*
 * Checks that haptics calls are logged with pattern and frame while an engine exists, that a call
 * made before then does nothing, and that the log, read through a live reference, holds 256
 * entries after a thousand more calls.
 */
#include <gtest/gtest.h>

#include "engine/Setup.h"
#include "engine/core/Engine.h"
#include "engine/platform/Haptics.h"
#include "support/TempDir.h"

TEST(Haptics, CallsAreRecordedWithTheirFrameAndNeverNeedADevice) {
    eng::Haptics::Play("no engine: nothing happens");
    testsupport::TempDir dir;
    eng::EngineOptions o;
    o.dataDir = dir.path();
    eng::Engine e(o);
    eng::InstallHeadlessModules(e);
    e.Step(1 / 60.f);
    eng::Haptics::Play("light");
    e.Step(1 / 60.f);
    eng::Haptics::Play();
    const auto& calls = e.GetModule<eng::Haptics>()->calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].pattern, "light");
    EXPECT_EQ(calls[1].frame, calls[0].frame + 1);
    for (int i = 0; i < 1000; ++i) eng::Haptics::Play("buzz");
    EXPECT_EQ(calls.size(), 256u);  // a long session keeps the latest calls
}
