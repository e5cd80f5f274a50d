/*
 * Checks the text lines that set how simulated ad units behave, and how the network module picks
 * them up from the environment. A line names one unit or * for the default, and For returns a
 * unit's own settings or else the default. Apply answers with an empty string on success and the
 * reason on refusal.
 */
#include "platform/ads/AdSettings.h"

#include <gtest/gtest.h>

namespace ish::ads {
namespace {

TEST(AdSettings, LinesSetOneUnitOrTheDefault) {
  AdSettings s;
  EXPECT_EQ(s.Apply("unit=ban-1 fill=0 fail=Timeout latency=2"), "");
  EXPECT_EQ(s.Apply("unit=* latency=0.25 completion=skipped reports=2 show=3"), "");
  UnitBehaviour b = s.For("ban-1");
  EXPECT_FALSE(b.fill);
  EXPECT_EQ(b.failMessage, "Timeout");
  EXPECT_DOUBLE_EQ(b.latency, 2);
  // ban-1 got its own entry before the default changed, so the later skipped does not reach it.
  EXPECT_EQ(b.completion, ShowCompletion::Completed);  // an override keeps its own values
  UnitBehaviour d = s.For("other");
  EXPECT_TRUE(d.fill);
  EXPECT_DOUBLE_EQ(d.latency, 0.25);
  EXPECT_EQ(d.completion, ShowCompletion::Skipped);
  EXPECT_EQ(d.completionReports, 2);
  EXPECT_DOUBLE_EQ(d.showSeconds, 3);
  EXPECT_NE(s.Describe().find("unit=ban-1 fill=0"), std::string::npos);
}

TEST(AdSettings, BadLinesAreRefusedAndChangeNothing) {
  struct Case {
    const char* line;
    const char* error;
  } cases[] = {
      {"fill=1", "missing unit"},
      {"unit=a fill=yes", "fill must be 0 or 1"},
      {"unit=a latency=-1", "latency must be"},
      {"unit=a latency=soon", "latency must be"},
      {"unit=a completion=done", "completion must be"},
      {"unit=a reports=1.5", "reports must be"},
      {"unit=a colour=red", "unknown setting"},
      {"unit=a fill", "expected key=value"},
  };
  // One object takes all the bad lines, so a change left by any of them would show in the checks
  // on unit a below.
  AdSettings s;
  for (const Case& c : cases) {
    std::string err = s.Apply(c.line);
    EXPECT_NE(err.find(c.error), std::string::npos) << c.line << " -> " << err;
  }
  EXPECT_TRUE(s.For("a").fill);
  EXPECT_DOUBLE_EQ(s.For("a").latency, UnitBehaviour{}.latency);
}

}  // namespace
}  // namespace ish::ads

#include <cstdlib>

#include "engine/core/Engine.h"
#include "platform/ads/AdNetworks.h"

namespace ish::ads {
namespace {

TEST(AdNetworks, TakeTheirSettingsFromTheCommandLineEnvironment) {
  ::setenv("ISH_ADS", "unit=* latency=2; unit=ban-1 fill=0;unit=x colour=red", 1);
  ::setenv("ISH_NET", "off", 1);
  Engine engine{EngineConfig{.echoLog = false}};
  // The module reads the variables while it is added, which is why they can be unset straight
  // afterwards.
  auto& n = engine.AddModule<AdNetworks>(engine);
  ::unsetenv("ISH_ADS");
  ::unsetenv("ISH_NET");
  // The entries are split at semicolons, with or without a space after them.
  EXPECT_DOUBLE_EQ(n.settings().For("any").latency, 2);
  EXPECT_FALSE(n.settings().For("ban-1").fill);
  EXPECT_FALSE(n.reachable());
  EXPECT_EQ(engine.log().ErrorCount(), 1u);  // the bad line is reported, the others kept
}

}  // namespace
}  // namespace ish::ads
