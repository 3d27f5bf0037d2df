#pragma once
#include <functional>

/// Waits for the light (and the camera's picture of it) to settle after a DMX frame.
/// Tests replace the wait so a search runs at full speed.
void SettleSleep(int milliseconds);

/// Replaces the wait for the whole process; an empty one restores the real sleep.
void SetSettleSleep(std::function<void(int milliseconds)> sleep);
