#pragma once

#include <QString>

#include <functional>

namespace orvelle {

// The platform's background-time requests: `begin` asks for time under a name and returns a token,
// `invalid` when refused; `expired` is called (on the main thread) when the system takes it back.
class BackgroundAssertions
{
public:
    using Token = quint64;
    static constexpr Token invalid = 0;
    virtual ~BackgroundAssertions() = default;
    virtual Token begin(const QString& name, std::function<void()> expired) = 0;
    virtual void end(Token token) = 0;
};

} // namespace orvelle
