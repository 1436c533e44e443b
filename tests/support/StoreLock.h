#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>

namespace testsupport {

// Another process holding an SQLite file under an exclusive lock, as a backup tool or a second copy of the game
// would: the constructor returns once the lock is held, and the lock goes after `hold`.
class StoreLock {
public:
    StoreLock(const std::filesystem::path& file, std::chrono::milliseconds hold);
    ~StoreLock();
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    // Waits for the other process to drop the lock and end; true when it held the lock as asked.
    bool Release();

private:
    pid_t child_ = -1;
    bool locked_ = false;
};

}  // namespace testsupport
