#pragma once

// Calls go through the pointers below, so curl's type-checking macros (which would rewrite them)
// are left out.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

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

} // namespace orvelle
