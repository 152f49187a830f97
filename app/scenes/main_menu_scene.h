// The "MainMenu" scene: the hub after the splash screen.
#pragma once

namespace content {

void BuildMainMenu();

// The main menu's authored amounts.
inline constexpr int kAddCoinsAmounts[] = {500, 1000, 5000};

}  // namespace content
