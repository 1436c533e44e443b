#include "engine/io/HttpRequest.h"

#include <utility>

#include "engine/io/Http.h"

namespace engine::io {

HttpRequest::HttpRequest(std::string url, Callback onDone) : url_(std::move(url)), onDone_(std::move(onDone)) {}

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
