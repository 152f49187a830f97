// The persistent object that carries the ads manager and the analytics bridge. Every entry
// scene builds one; only the first survives (a later one destroys itself).
#pragma once

namespace content {

void AddServicesObject();

}  // namespace content
