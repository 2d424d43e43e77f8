#pragma once

#include <functional>

namespace kestrava {

// Runs `work` on the main thread's event loop, after the current event; safe from any thread.
void postToMainThread(std::function<void()> work);

bool isMainThread();

} // namespace kestrava
