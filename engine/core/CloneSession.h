#pragma once

#include <memory>
#include <unordered_map>

namespace engine {
class Object;
}

namespace engine::detail {

class CloneFixups;
struct FixupTable;

// Lives for one Instantiate: while it does, Refs copied into the clone are recorded; Apply points those that
// referred into the original tree at the matching objects of the copy.
class CloneSession {
public:
    CloneSession();
    ~CloneSession();
    CloneSession(const CloneSession&) = delete;
    CloneSession& operator=(const CloneSession&) = delete;
    void Apply(const std::unordered_map<const Object*, Object*>& originalToCopy);

private:
    void End();
    std::unique_ptr<CloneFixups> fixups_;
    std::unique_ptr<FixupTable> table_;
};

}  // namespace engine::detail
