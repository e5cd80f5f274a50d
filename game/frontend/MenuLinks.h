#pragma once
// What the menus ask of the world outside the scene: the ad manager, analytics, store pages
// and quitting.
#include <string>

namespace ish {

class Component;

// Store addresses the menus start with; each menu keeps its own copy as scene data.
inline constexpr const char* kGamePageUrl = "market://details?id=com.ironshift.game";
inline constexpr const char* kMakerPageUrl = "market://search?q=pub:Ironshift";

// Asks the ad manager for an interstitial; nothing depends on whether one shows.
void ShowInterstitial(const Component& who);
// Asks the ad manager for the primary network's banner.
void ShowBanner(const Component& who);
// The "MainMenu" progression start event.
void SendMenuStarted(const Component& who);
// Opens through the platform's URL opener (checked, never a shell); a refusal is logged.
void OpenLink(const Component& who, const std::string& url);
// Ends the program with the stored settings on disk.
void QuitGame(const Component& who);

}  // namespace ish
