#include "engine/io/HttpRequest.h"

#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/io/Http.h"

namespace engine::io {

namespace {

// A component or node goes with any node above it that is marked for destruction, though its own mark waits for
// the end of the frame.
bool Doomed(const Object& object) {
    if (object.IsDestroyed()) return true;
    const auto* component = dynamic_cast<const Component*>(&object);
    for (const Node* node = component ? component->GetNode() : dynamic_cast<const Node*>(&object); node;
         node = node->Parent())
        if (node->IsDestroyed()) return true;
    return false;
}

}  // namespace

void HttpRequest::OnDone(const Ref<Object>& owner, Callback callback) {
    onDone_ = std::move(callback);
    callbackOwner_ = owner;
    ownedByObject_ = true;
    ++completionId_;
}

Subscription HttpRequest::OnDone(Callback callback) {
    onDone_ = std::move(callback);
    callbackOwner_.Reset();
    ownedByObject_ = false;
    const uint32_t id = ++completionId_;
    return Subscription([weak = weak_from_this(), id] {
        if (auto request = weak.lock(); request && request->completionId_ == id) request->onDone_ = nullptr;
    });
}

HttpRequest::Callback HttpRequest::TakeCompletion() {
    Callback callback = std::move(onDone_);
    onDone_ = nullptr;
    // Destroyed counts from the mark on, as everywhere a callback is tied to an object.
    if (ownedByObject_ && (!callbackOwner_ || Doomed(*callbackOwner_))) return nullptr;
    return callback;
}

void HttpRequest::Abort() {
    onDone_ = nullptr;
    if (owner_ != nullptr) owner_->Cancel(*this);
}

void HttpRequest::Fail(std::string error) {
    result_ = HttpResult{.isNetworkError = true, .error = std::move(error), .status = 0, .text = {}};
    done_ = true;
    owner_ = nullptr;
}

}  // namespace engine::io
