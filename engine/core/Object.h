#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object;

namespace detail {
// Shared between an object and every Ref to it; outlives the object so a Ref can tell that it is gone.
struct ObjectLife {
    Object* object = nullptr;
};
}  // namespace detail

// Anything the engine can destroy. Destroy() marks the object at once and removes it at the end of the frame;
// until then it still works and Refs still read it.
class Object {
public:
    virtual ~Object();

    int32_t GetInstanceID() const { return instanceId_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // Marked by Destroy, still alive until the end of the frame.
    bool IsDestroyed() const { return destroyMarked_; }

    const std::shared_ptr<detail::ObjectLife>& Life() const { return life_; }

protected:
    Object();
    explicit Object(std::string name);
    // A copy is a new object: new id and life, same name.
    Object(const Object& other);
    Object& operator=(const Object&) = delete;

private:
    friend class Runtime;
    friend class Node;
    std::shared_ptr<detail::ObjectLife> life_;
    std::string name_;
    int32_t instanceId_;
    bool destroyMarked_ = false;
};

// Schedules `object` for destruction at the end of the current frame (after `delaySeconds` of game time when
// given). A node takes its subtree and its components with it. Destroying nothing or something already marked does
// nothing.
void Destroy(Object* object, float delaySeconds = 0.0f);
// Destroys at once; inside a contact or trigger report or a routine's step, as soon as that callback returns.
void DestroyImmediate(Object* object);

}  // namespace engine
