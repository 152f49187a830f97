#pragma once

namespace content {
void BuildConsent();
}  // namespace content
