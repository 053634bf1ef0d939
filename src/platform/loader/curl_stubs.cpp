// The functions of libcurl the HTTP client calls, opened on first use. Without the library
// every call fails as libcurl reports failures (no handle, CURLE_FAILED_INIT), so a request
// fails at once, as it does when a transfer cannot be set up.
#ifndef __EMSCRIPTEN__

#define CURL_DISABLE_TYPECHECK  // the checking macros would stand in for the definitions below
#include <curl/curl.h>

#include <cstdarg>

#include "platform/loader/stub.hpp"

namespace {

using platform::runtime::Library;
using platform::runtime::resolve;
using platform::runtime::Slot;

constexpr Library kHttp = Library::Http;

using AnyFunction = void (*)();

// The one value after an option is a long, a pointer, a function or an offset, as the option's
// number says; it is read as what it is and passed on as such.
template <class Handle, class Option, class Result>
Result forwardOption(Result (*fn)(Handle*, Option, ...), Handle* h, Option option, va_list args) {
    const long kind = static_cast<long>(option) / 10000 * 10000;
    if (kind == CURLOPTTYPE_LONG) return fn(h, option, va_arg(args, long));
    if (kind == CURLOPTTYPE_FUNCTIONPOINT) return fn(h, option, va_arg(args, AnyFunction));
    if (kind == CURLOPTTYPE_OFF_T) return fn(h, option, va_arg(args, curl_off_t));
    return fn(h, option, va_arg(args, void*));  // objects, strings, lists, blobs
}

}  // namespace

BH_STUB(kHttp, CURLcode, curl_global_init, (long flags), (flags), return CURLE_FAILED_INIT)
BH_STUB(kHttp, CURL*, curl_easy_init, (void), (), return nullptr)
BH_STUB(kHttp, void, curl_easy_cleanup, (CURL * curl), (curl), return )
BH_STUB(kHttp, CURLM*, curl_multi_init, (void), (), return nullptr)
BH_STUB(kHttp, CURLMcode, curl_multi_cleanup, (CURLM * multi), (multi), return CURLM_BAD_HANDLE)
BH_STUB(kHttp, CURLMcode, curl_multi_add_handle, (CURLM * multi, CURL* easy), (multi, easy),
        return CURLM_BAD_HANDLE)
BH_STUB(kHttp, CURLMcode, curl_multi_remove_handle, (CURLM * multi, CURL* easy), (multi, easy),
        return CURLM_BAD_HANDLE)
BH_STUB(kHttp, CURLMcode, curl_multi_perform, (CURLM * multi, int* running), (multi, running),
        return CURLM_BAD_HANDLE)
BH_STUB(kHttp, CURLMsg*, curl_multi_info_read, (CURLM * multi, int* left), (multi, left),
        return nullptr)
BH_STUB(kHttp, const char*, curl_easy_strerror, (CURLcode code), (code),
        return "the HTTP library cannot be loaded")

extern "C" CURLcode curl_easy_setopt(CURL* curl, CURLoption option, ...) {
    static Slot slot;
    auto fn = resolve<decltype(&curl_easy_setopt)>(kHttp, slot, "curl_easy_setopt");
    if (fn == nullptr) return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, option);
    const CURLcode result = forwardOption(fn, curl, option, args);
    va_end(args);
    return result;
}

extern "C" CURLcode curl_easy_getinfo(CURL* curl, CURLINFO info, ...) {
    static Slot slot;
    auto fn = resolve<decltype(&curl_easy_getinfo)>(kHttp, slot, "curl_easy_getinfo");
    if (fn == nullptr) return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, info);
    void* out = va_arg(args, void*);  // every kind of information is written through a pointer
    va_end(args);
    return fn(curl, info, out);
}

#endif  // __EMSCRIPTEN__
