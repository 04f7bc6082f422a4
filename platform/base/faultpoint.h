#pragma once

// The file layer's one seam for testing against crashes and failing calls:
// every file and database call that a save makes passes FaultPoint() first.
// A test arms the seam for the n-th call from now: that call then fails with
// an I/O error (or a full disk), or the process ends there at once, as it
// would on a crash or power loss. The seam may be armed for the writes of
// file contents alone (CFile::Write), for tests of what a failed write
// leaves. Unarmed, FaultPoint() costs one comparison.

#include <functional>

enum class FaultAction { Fail, Kill };
// The calls the seam tells apart.
enum class FaultCall { Any, Write };

// Arms the seam for the n-th call from now (1 for the next one); with Fail,
// `calls` calls in a row fail from there.
void ArmFaultPoint(int n, FaultAction action, int calls = 1);
// Arms the seam for the writes of file contents alone: after `skip` writes
// that go through, the next `count` fail as on a full disk (ENOSPC).
// SetFileWriteFailures(0) disarms the seam.
void SetFileWriteFailures(int count, int skip = 0);
// Arms the seam to run `meanwhile` at the n-th call from now, as another
// program acting between two calls of a save; the call itself goes through.
void ArmFaultPoint(int n, std::function<void()> meanwhile);
void DisarmFaultPoint();
// The calls that passed the seam since it was last armed.
int FaultPointsPassed();

// True when this call is to fail: errno is then EIO (ENOSPC for a write that
// the seam was armed for). Does not return when the process is to end here.
bool FaultPoint(FaultCall call = FaultCall::Any);
