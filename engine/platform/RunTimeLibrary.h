#pragma once

#include <string>

namespace engine {

// A shared library the program does not link but opens on first use, for what many runs never need (the window's
// desktop libraries, the network's): each function of it that we call is defined by us and forwards to the
// library's own, found at its first call (ENGINE_FORWARD below). The library is opened once per process and kept.
class RunTimeLibrary {
public:
    explicit RunTimeLibrary(const char* fileName);
    RunTimeLibrary(const RunTimeLibrary&) = delete;
    RunTimeLibrary& operator=(const RunTimeLibrary&) = delete;

    bool Loaded() const { return handle_ != nullptr; }
    // None when the library or the name is missing.
    void* Symbol(const char* name) const;
    // Why the library could not be opened.
    const std::string& Error() const { return error_; }

private:
    void* handle_ = nullptr;
    std::string error_;
};

}  // namespace engine

// Defines `Name` with C linkage to call the same function of `library` (an expression giving a RunTimeLibrary&),
// or to give `failure` when the library or the function is missing.
#define ENGINE_FORWARD(library, Result, Name, Params, Args, failure)                           \
    extern "C" Result Name Params {                                                            \
        static const auto real = reinterpret_cast<decltype(&::Name)>((library).Symbol(#Name)); \
        if (!real) return failure;                                                             \
        return real Args;                                                                      \
    }
#define ENGINE_FORWARD_VOID(library, Name, Params, Args)                                       \
    extern "C" void Name Params {                                                              \
        static const auto real = reinterpret_cast<decltype(&::Name)>((library).Symbol(#Name)); \
        if (real) real Args;                                                                   \
    }
