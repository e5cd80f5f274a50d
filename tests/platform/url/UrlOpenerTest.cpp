/*
 * Checks which addresses are let through, and that the accepted ones, and no others, are recorded
 * by the opener module. Open is given the engine, so the first test adds the module to it and the
 * second leaves it out to see the call fail with one logged error.
 */
#include "platform/url/UrlOpener.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"

using namespace ish;

TEST(UrlOpener, OpensStoreAndWebAddressesAndRefusesEverythingElse) {
  const struct {
    const char* url;
    bool accepted;
  } cases[] = {
      {"market://details?id=com.ironshift.game", true},
      {"https://example.org/apps", true},
      {"http://example.org", true},
      {"", false},
      {"market://", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://example.org/a b", false},
      {"https://example.org/;rm -rf ~", false},
      {"https://example.org/\n", false},
      {"HTTPS://example.org", false},
      {"https://example.org/search?q=robot&page=2#top", true},
      {"https://example.org/caf\xc3\xa9", true},
      {"https://example.org/`reboot`", false},
      {"https://example.org/a|b", false},
      {"https://example.org/\"x\"", false},
      {"https://example.org/\xc2\x85", false},           // a control character past ASCII
      {"https://evil.example/\xe2\x80\xaegpj.exe", false},  // right-to-left override
      {"https://example.org/\xe2\x81\xa6x", false},      // an isolate
      {"https://example.org/\xe2\x80\x8b", false},      // zero width space
      {"https://example.org/\xff", false},               // not UTF-8
  };
  Engine engine{EngineConfig{.echoLog = false}};
  auto& opener = engine.AddModule<UrlOpener>();
  // Running count of accepted rows. Comparing it with the list after every row catches a refused
  // address that was recorded anyway, at the row that did it.
  size_t opened = 0;
  for (auto& c : cases) {
    EXPECT_EQ(UrlOpener::Open(engine, c.url), c.accepted) << c.url;
    if (c.accepted) ++opened;
    // Stops the test on a mismatch, as later counts would be off too and back() needs a list that
    // is not empty.
    ASSERT_EQ(opener.opened().size(), opened) << c.url;
    if (c.accepted) EXPECT_EQ(opener.opened().back(), c.url);
  }
  // Check gives the reason as text and needs no engine. The address has 8 + 3000 = 3008
  // characters, well over the limit.
  EXPECT_EQ(UrlOpener::Check(std::string(3000, 'a').insert(0, "https://")), "address longer than 2048 characters");
}

TEST(UrlOpener, WithoutAnOpenerNothingOpensAndTheMissIsLogged) {
  Engine engine{EngineConfig{.echoLog = false}};
  EXPECT_FALSE(UrlOpener::Open(engine, "https://example.org"));
  EXPECT_EQ(engine.log().ErrorCount(), 1u);
}
