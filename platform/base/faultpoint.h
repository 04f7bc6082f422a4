#pragma once

// A seam for testing saves against crashes and failing calls: every file and
// database call that a save makes passes FaultPoint() first. A test arms the
// seam for the n-th call from now: that call then fails with an I/O error,
// or the process ends there at once, as it would on a crash or power loss.
// Unarmed, FaultPoint() costs one comparison.

#include <functional>

enum class FaultAction { Fail, Kill };

// Arms the seam for the n-th call from now (1 for the next one); with Fail,
// `calls` calls in a row fail from there.
void ArmFaultPoint(int n, FaultAction action, int calls = 1);
// Arms the seam to run `meanwhile` at the n-th call from now, as another
// program acting between two calls of a save; the call itself goes through.
void ArmFaultPoint(int n, std::function<void()> meanwhile);
void DisarmFaultPoint();
// The calls that passed the seam since it was last armed.
int FaultPointsPassed();

// True when this call is to fail: errno is then EIO. Does not return when the
// process is to end here.
bool FaultPoint();
