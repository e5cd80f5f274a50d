#pragma once
// What the menus ask of the world outside the scene: the ad manager, analytics, store pages,
// the pointer and quitting.
#include <string>

namespace ish {

class Component;

// Asks the ad manager for an interstitial; nothing depends on whether one shows.
void ShowInterstitial(const Component& who);
// Asks the ad manager for the primary network's banner.
void ShowBanner(const Component& who);
// The "MainMenu" progression start event.
void SendMenuStarted(const Component& who);
// The pointer visible and free, as a menu needs it.
void ShowPointer(const Component& who);
// Store pages and links open through the platform's URL opener; addresses are settings.
void OpenMakerPage(const Component& who);
void OpenGamePage(const Component& who);
void OpenLink(const Component& who, const std::string& url);
// Ends the program with the stored settings on disk.
void QuitGame(const Component& who);

}  // namespace ish
