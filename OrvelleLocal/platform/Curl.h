#pragma once

// Calls go through the pointers below, so curl's type-checking macros (which would rewrite them)
// are left out.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <memory>

namespace orvelle {

// The libcurl functions this program calls, from the library loaded on first use: linked in, it
// and the TLS, HTTP/2 and directory libraries it brings would be loaded at every start of the
// command line, most of whose commands never go on the network.
#define ORVELLE_CURL_FUNCTIONS(X)                                                                                                          \
    X(curl_easy_cleanup)                                                                                                                   \
    X(curl_easy_getinfo)                                                                                                                   \
    X(curl_easy_init)                                                                                                                      \
    X(curl_easy_perform)                                                                                                                   \
    X(curl_easy_setopt)                                                                                                                    \
    X(curl_easy_strerror)                                                                                                                  \
    X(curl_global_init)                                                                                                                    \
    X(curl_multi_add_handle)                                                                                                               \
    X(curl_multi_cleanup)                                                                                                                  \
    X(curl_multi_info_read)                                                                                                                \
    X(curl_multi_init)                                                                                                                     \
    X(curl_multi_perform)                                                                                                                  \
    X(curl_multi_poll)                                                                                                                     \
    X(curl_multi_remove_handle)                                                                                                            \
    X(curl_multi_setopt)                                                                                                                   \
    X(curl_multi_wakeup)                                                                                                                   \
    X(curl_slist_append)                                                                                                                   \
    X(curl_slist_free_all)

struct Curl
{
#define ORVELLE_CURL_POINTER(name) decltype(&::name) name = nullptr;
    ORVELLE_CURL_FUNCTIONS(ORVELLE_CURL_POINTER)
#undef ORVELLE_CURL_POINTER

    // Loads libcurl and initialises it once. Without it the process ends with why, as it did
    // at its start when the library was linked: the installation is broken.
    static const Curl& api();
};

// Owners of curl's handles, freed through the loaded library when their owner goes. A header list
// must outlive the easy handle that sends it: declare it first.
struct CurlEasyFree
{
    void operator()(CURL* easy) const { Curl::api().curl_easy_cleanup(easy); }
};
struct CurlListFree
{
    void operator()(curl_slist* list) const { Curl::api().curl_slist_free_all(list); }
};
using CurlEasy = std::unique_ptr<CURL, CurlEasyFree>;
using CurlList = std::unique_ptr<curl_slist, CurlListFree>;
// Adds `line` to `list`; on failure the list stays as it was.
inline void append(CurlList& list, const char* line)
{
    if (curl_slist* longer = Curl::api().curl_slist_append(list.get(), line)) {
        (void)list.release(); // the head of the longer list, which owns it now
        list.reset(longer);
    }
}

} // namespace orvelle
