/*
 * Checks which folder DefaultSaveDir picks from the environment: an absolute XDG_DATA_HOME comes
 * first, then HOME, then the working directory. Each case sets both variables through EnvVar
 * objects, whose destructors restore the old values at the end of the loop body.
 */
#include "app/host/Host.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

using namespace ish;

namespace {
// Sets an environment variable for one scope and puts the old value back.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    // The old value is copied before setenv runs, because the pointer from getenv may not survive
    // a change to the environment.
    if (const char* old = std::getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~EnvVar() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};
}  // namespace

TEST(SaveDir, FollowsXdgDataHomeUnlessItIsRelative) {
  struct Case {
    const char* xdg;
    const char* home;
    std::string want;
  } cases[] = {
      {"/srv/data", "/home/ann", "/srv/data/ironshift"},
      {"relative/data", "/home/ann", "/home/ann/.local/share/ironshift"},
      {"", "/home/ann", "/home/ann/.local/share/ironshift"},
      {nullptr, "/home/ann", "/home/ann/.local/share/ironshift"},
      {nullptr, nullptr, (std::filesystem::current_path() / "ironshift-data").string()},
  };
  for (const Case& c : cases) {
    EnvVar xdg("XDG_DATA_HOME", c.xdg);
    EnvVar home("HOME", c.home);
    EXPECT_EQ(DefaultSaveDir().string(), c.want) << (c.xdg ? c.xdg : "(unset)");
  }
}
