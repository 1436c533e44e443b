// libcurl is opened at run time, at the first request: a run that has sent none does not load it, nor the TLS,
// name and compression libraries it pulls in, which takes a good part off every launch. The HTTP client calls
// libcurl as usual; each function it uses is defined here and forwards to the library's own.

#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include "engine/platform/RunTimeLibrary.h"

#include <cstdarg>

namespace {

engine::RunTimeLibrary& Curl() {
    static engine::RunTimeLibrary library("libcurl.so.4");
    return library;
}

template <class Function>
Function Real(const char* name) {
    return reinterpret_cast<Function>(Curl().Symbol(name));
}

}  // namespace

// Without the library the first call, curl_global_init, fails and the client reports it; nothing else is called.
ENGINE_FORWARD(Curl(), CURLcode, curl_global_init, (long flags), (flags), CURLE_FAILED_INIT)
ENGINE_FORWARD(Curl(), CURL*, curl_easy_init, (void), (), nullptr)
ENGINE_FORWARD_VOID(Curl(), curl_easy_cleanup, (CURL * easy), (easy))
ENGINE_FORWARD(Curl(), CURLM*, curl_multi_init, (void), (), nullptr)
ENGINE_FORWARD(Curl(), CURLMcode, curl_multi_cleanup, (CURLM * multi), (multi), CURLM_BAD_HANDLE)
ENGINE_FORWARD(Curl(), CURLMcode, curl_multi_add_handle, (CURLM * multi, CURL* easy), (multi, easy), CURLM_BAD_HANDLE)
ENGINE_FORWARD(Curl(), CURLMcode, curl_multi_remove_handle, (CURLM * multi, CURL* easy), (multi, easy),
               CURLM_BAD_HANDLE)
ENGINE_FORWARD(Curl(), CURLMcode, curl_multi_perform, (CURLM * multi, int* running), (multi, running), CURLM_BAD_HANDLE)
ENGINE_FORWARD(Curl(), CURLMsg*, curl_multi_info_read, (CURLM * multi, int* queued), (multi, queued), nullptr)
ENGINE_FORWARD(Curl(), CURLMcode, curl_multi_poll,
               (CURLM * multi, struct curl_waitfd extra[], unsigned int count, int timeout, int* ready),
               (multi, extra, count, timeout, ready), CURLM_BAD_HANDLE)
ENGINE_FORWARD(Curl(), struct curl_slist*, curl_slist_append, (struct curl_slist * list, const char* text),
               (list, text), nullptr)
ENGINE_FORWARD_VOID(Curl(), curl_slist_free_all, (struct curl_slist * list), (list))

extern "C" const char* curl_easy_strerror(CURLcode code) {
    static const auto real = Real<decltype(&::curl_easy_strerror)>("curl_easy_strerror");
    return real ? real(code) : Curl().Error().c_str();
}

extern "C" const char* curl_multi_strerror(CURLMcode code) {
    static const auto real = Real<decltype(&::curl_multi_strerror)>("curl_multi_strerror");
    return real ? real(code) : Curl().Error().c_str();
}

// The option's number tells the type of its one value, as libcurl reads it.
extern "C" CURLcode curl_easy_setopt(CURL* easy, CURLoption option, ...) {
    static const auto real = Real<decltype(&::curl_easy_setopt)>("curl_easy_setopt");
    if (!real) return CURLE_FAILED_INIT;
    va_list values;
    va_start(values, option);
    CURLcode code;
    if (option < CURLOPTTYPE_OBJECTPOINT)
        code = real(easy, option, va_arg(values, long));
    else if (option < CURLOPTTYPE_FUNCTIONPOINT)
        code = real(easy, option, va_arg(values, void*));
    else if (option < CURLOPTTYPE_OFF_T)
        code = real(easy, option, va_arg(values, void (*)()));
    else if (option < CURLOPTTYPE_BLOB)
        code = real(easy, option, va_arg(values, curl_off_t));
    else
        code = real(easy, option, va_arg(values, void*));
    va_end(values);
    return code;
}

// Every piece of information is written through the one pointer given.
extern "C" CURLcode curl_easy_getinfo(CURL* easy, CURLINFO info, ...) {
    static const auto real = Real<decltype(&::curl_easy_getinfo)>("curl_easy_getinfo");
    if (!real) return CURLE_FAILED_INIT;
    va_list values;
    va_start(values, info);
    void* into = va_arg(values, void*);
    va_end(values);
    return real(easy, info, into);
}
