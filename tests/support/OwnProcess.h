#pragma once

#include <functional>

namespace testsupport
{

// Runs body in a child process of its own and waits for it; for a case that runs the program's whole
// life (start-up to the shutdown that deletes every engine singleton, the hashed-string table among
// them, while the ids in function-local statics stay), which a process lives only once. The child starts
// from this process's state and takes its changes with it. The body's failures are printed by the
// child as they happen and fail the calling case here, as does the child's death by a signal or an exit
// status other than 0.
void RunInOwnProcess(const std::function<void()>& body);

} // namespace testsupport
