#include "platform/host/web/web_store.h"

#include <emscripten.h>

#include <cstdint>
#include <cstdlib>

namespace web {

namespace {
engine::FileLayer& os() {
    return engine::FileLayer::system();
}
} // namespace

int IndexedDbFiles::create(const std::string& path, std::string& error) {
    return os().create(path, error);
}
bool IndexedDbFiles::write(int fd, const std::string& bytes, std::string& error) {
    return os().write(fd, bytes, error);
}
bool IndexedDbFiles::sync(int fd, std::string& error) {
    return os().sync(fd, error);
}
bool IndexedDbFiles::close(int fd, std::string& error) {
    return os().close(fd, error);
}
bool IndexedDbFiles::rename(const std::string& from, const std::string& to, std::string& error) {
    return os().rename(from, to, error);
}
bool IndexedDbFiles::syncFolder(const std::string& folder, std::string& error) {
    if (!os().syncFolder(folder, error)) {
        return false;
    }
    // The renamed file is whole in the page's memory: one IndexedDB transaction now
    // carries it (web_pre.js runs one at a time and counts the completed ones).
    EM_ASM({ Module.islesPersist(); });
    return true;
}
void IndexedDbFiles::remove(const std::string& path) {
    os().remove(path);
}

std::string saveFolderProblem() {
    // wasm32: a pointer fits the int an EM_ASM block returns.
    char* text = reinterpret_cast<char*>(static_cast<std::intptr_t>(EM_ASM_INT({
        const problem = Module.islesSaveProblem || "";
        const size = lengthBytesUTF8(problem) + 1;
        const at = _malloc(size);
        stringToUTF8(problem, at, size);
        return at;
    })));
    std::string problem = text != nullptr ? text : "";
    free(text);
    return problem;
}

int durableSaves() {
    return EM_ASM_INT({ return Module.islesDurableUpTo | 0; });
}

int askedSaves() {
    return EM_ASM_INT({ return Module.islesPersistAsked | 0; });
}

} // namespace web
