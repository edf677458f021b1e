/*
 * Loads libraries with dlopen and fills pointers with the addresses of named symbols, stopping at
 * the first failure with a message. The handles are not closed, so the addresses stay valid after
 * the call.
 */
#include "LateBinding.h"

#include <dlfcn.h>

#include <vector>

namespace orvelle {

std::optional<QString> LateBinding::bind(std::initializer_list<const char*> libraries, std::initializer_list<Symbol> symbols)
{
    std::vector<void*> handles;
    for (const char* library : libraries) {
        void* handle = ::dlopen(library, RTLD_NOW | RTLD_GLOBAL);
        if (!handle)
            return QStringLiteral("%1 could not be loaded: %2").arg(QString::fromLatin1(library), QString::fromLocal8Bit(::dlerror()));
        handles.push_back(handle);
    }
    for (const Symbol& symbol : symbols) {
        *symbol.address = nullptr;
        // Libraries are searched in the order given, and the first that has the name wins.
        for (void* handle : handles) {
            if ((*symbol.address = ::dlsym(handle, symbol.name)))
                break;
        }
        if (!*symbol.address)
            return QStringLiteral("%1 is missing from %2").arg(QLatin1StringView(symbol.name), QString::fromLatin1(*libraries.begin()));
    }
    return std::nullopt;
}

} // namespace orvelle
