#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

#include <optional>

namespace orvelle {

// Getting a folder picker. The configurations are kept as a list tried in order; on this platform
// the first always builds (the picker is Qt Quick's FolderDialog), so the explanation and the
// survey only matter where a picker can be refused.
struct FolderAccess
{
    struct Configuration
    {
        QString name;
        QStringList types;
        bool copy = false;
        bool multi = false;
    };
    struct Attempt
    {
        QString name;
        bool ok = false;
        std::optional<QString> detail;
        friend bool operator==(const Attempt&, const Attempt&) = default;
    };
    // What the picker should be opened with: the configuration that built, or why none did.
    struct Outcome
    {
        std::optional<Configuration> ready;
        QString startingAt;
        QString unavailable;
    };
    // Builds a picker for a configuration; returns an error text when it cannot.
    using Builder = std::function<std::optional<QString>(const Configuration&, const QString& startingAt)>;

    [[nodiscard]] static const QList<Configuration>& recipes();
    [[nodiscard]] static Outcome picker(const QString& startingAt, const Builder& build = desktopBuilder());
    [[nodiscard]] static QList<Attempt> survey(const Builder& build = desktopBuilder());
    [[nodiscard]] static QString explanation(const std::optional<QString>& reason);
    [[nodiscard]] static Builder desktopBuilder();
};

} // namespace orvelle
