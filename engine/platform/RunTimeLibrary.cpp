/*
 * Opens a shared library with all its symbols resolved at once and kept private, and keeps the
 * loader's reason when that fails.
 */
#include "engine/platform/RunTimeLibrary.h"

#include <dlfcn.h>

namespace engine {

RunTimeLibrary::RunTimeLibrary(const char* fileName) {
    handle_ = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (handle_) return;
    const char* why = dlerror();
    error_ = std::string(fileName) + " could not be loaded: " + (why ? why : "unknown error");
}

void* RunTimeLibrary::Symbol(const char* name) const {
    return handle_ ? dlsym(handle_, name) : nullptr;
}

}  // namespace engine
