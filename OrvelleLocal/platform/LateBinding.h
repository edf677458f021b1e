#pragma once

#include <QString>

#include <initializer_list>
#include <optional>
#include <utility>

namespace orvelle {

// Loads shared libraries when a program first needs them instead of at its start, and finds the
// functions it calls in them. Libraries stay loaded for the process's life.
struct LateBinding
{
    struct Symbol
    {
        const char* name;
        void** address;
    };
    // Loads `libraries` and fills every symbol's address from the first that has it; why it
    // failed when a library or a function is missing.
    static std::optional<QString> bind(std::initializer_list<const char*> libraries, std::initializer_list<Symbol> symbols);
};

} // namespace orvelle
