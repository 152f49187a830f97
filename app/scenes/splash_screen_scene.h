#pragma once

namespace content {
void BuildSplashScreen();
}  // namespace content
