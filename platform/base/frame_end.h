// Work that runs on the main thread at the end of every frame, for units the engine must
// not know: the director runs the tasks once a frame, and a service above it (the
// progress store, which logs its failed background writes) adds one.
#pragma once

namespace engine {

using FrameEndTask = void (*)();
// From the next frame on, `task` runs at the end of every frame, after the tasks added
// before it. Adding a task that is already there does nothing.
void addFrameEndTask(FrameEndTask task);
// Runs every task in the order added; the director calls it once a frame.
void runFrameEndTasks();

} // namespace engine
