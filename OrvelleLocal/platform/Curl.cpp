#include "Curl.h"

#include "LateBinding.h"

#include <QtGlobal>

namespace orvelle {

namespace {

Curl loadAll()
{
    Curl curl;
#define ORVELLE_CURL_SYMBOL(name) LateBinding::Symbol{#name, reinterpret_cast<void**>(&curl.name)},
    // The library's name has been libcurl.so.4 since 2006, across curl 7 and 8.
    if (const auto failed = LateBinding::bind({"libcurl.so.4"}, {ORVELLE_CURL_FUNCTIONS(ORVELLE_CURL_SYMBOL)}))
        qFatal("libcurl is not usable: %s. Reinstall the app.", qPrintable(*failed));
#undef ORVELLE_CURL_SYMBOL
    curl.curl_global_init(CURL_GLOBAL_DEFAULT);
    return curl;
}

} // namespace

const Curl& Curl::api()
{
    static const Curl curl = loadAll();
    return curl;
}

} // namespace orvelle
