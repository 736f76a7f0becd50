// The frame-end tasks: a plain list, added to and run on the main thread only.
#include "platform/base/frame_end.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

std::vector<FrameEndTask>& tasks() {
    static std::vector<FrameEndTask> list;
    return list;
}

} // namespace

void addFrameEndTask(FrameEndTask task) {
    std::vector<FrameEndTask>& list = tasks();
    if (task != nullptr && std::find(list.begin(), list.end(), task) == list.end()) {
        list.push_back(task);
    }
}

void runFrameEndTasks() {
    for (FrameEndTask task : tasks()) {
        task();
    }
}

} // namespace engine
