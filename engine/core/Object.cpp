/*
 * Gives each object an id and a shared life record that its destructor clears, which is how a Ref
 * learns that its object is gone. It also does the bookkeeping for copying trees: while a
 * CloneSession is open on a thread, Refs copied there enter its table, and Apply then points them
 * at the copies.
 */
#include "engine/core/Object.h"

#include "engine/core/CloneSession.h"
#include "engine/core/Ref.h"

#include <atomic>
#include <unordered_map>

namespace engine {
namespace {
std::atomic<int32_t> nextInstanceId{1};
}

Object::Object() : life_(std::make_shared<detail::ObjectLife>()), instanceId_(nextInstanceId++) {
    life_->object = this;
}

Object::Object(std::string name) : Object() {
    name_ = std::move(name);
}

Object::Object(const Object& other) : Object() {
    name_ = other.name_;
}

Object::~Object() {
    life_->object = nullptr;
}

// ---- clone fixups ----

namespace detail {
struct Fixup {
    Object* target;
    detail::CloneFixups::Rebind rebind;
};
struct FixupTable {
    std::unordered_map<void*, Fixup> fixups;
};
}  // namespace detail

namespace {
using detail::FixupTable;
thread_local detail::CloneFixups* activeFixups = nullptr;
thread_local FixupTable* activeTable = nullptr;
}  // namespace

detail::CloneFixups* detail::CloneFixups::Active() {
    return activeFixups;
}

void detail::CloneFixups::Record(void* ref, Object* target, Rebind rebind) {
    activeTable->fixups[ref] = detail::Fixup{target, rebind};
}

void detail::CloneFixups::Forget(void* ref) {
    // A Ref that dies must leave the table, or Apply would write through its old address.
    activeTable->fixups.erase(ref);
}

}  // namespace engine

namespace engine::detail {

CloneSession::CloneSession() : fixups_(std::make_unique<CloneFixups>()), table_(std::make_unique<FixupTable>()) {
    activeFixups = fixups_.get();
    activeTable = table_.get();
}

CloneSession::~CloneSession() {
    End();
}

void CloneSession::End() {
    // A second call does nothing, as when the destructor runs after Apply.
    if (activeTable == table_.get()) {
        activeFixups = nullptr;
        activeTable = nullptr;
    }
}

void CloneSession::Apply(const std::unordered_map<const Object*, Object*>& originalToCopy) {
    End();
    for (auto& [ref, fix] : table_->fixups) {
        auto it = originalToCopy.find(fix.target);
        // A target outside the copied tree has no entry, so that Ref keeps pointing at the
        // original.
        if (it != originalToCopy.end()) fix.rebind(ref, it->second);
    }
}

}  // namespace engine::detail
