/*
 * Forks a child that locks the SQLite file on its own connection and reports the outcome as one
 * byte through a pipe, which the constructor waits for. The parent keeps the pid until Release or
 * the destructor reaps the child.
 */
#include "StoreLock.h"

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

namespace testsupport {

StoreLock::StoreLock(const std::filesystem::path& file, std::chrono::milliseconds hold) {
    int ready[2];
    if (pipe(ready) != 0) return;
    child_ = fork();
    if (child_ == 0) {
        // Only the child's own connection runs here; it never returns into the test binary.
        close(ready[0]);
        sqlite3* db = nullptr;
        char ok = 0;
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
            sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK) {
            ok = 1;
        }
        (void)!write(ready[1], &ok, 1);
        if (ok) std::this_thread::sleep_for(hold);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        _exit(ok ? 0 : 1);
    }
    // With the parent's write end still open, read would block forever if the child died before
    // writing.
    close(ready[1]);
    char ok = 0;
    locked_ = child_ > 0 && read(ready[0], &ok, 1) == 1 && ok == 1;
    close(ready[0]);
}

StoreLock::~StoreLock() {
    Release();
}

bool StoreLock::Release() {
    if (child_ <= 0) return false;
    int status = 0;
    waitpid(child_, &status, 0);
    // Clearing the pid makes a second call, such as the destructor's, return at once.
    child_ = -1;
    return locked_ && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace testsupport
