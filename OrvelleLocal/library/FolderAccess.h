#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

#include <optional>

namespace orvelle {

// Getting a folder picker: the ways there are, tried in order (the desktop's chooser through its
// portal, then Qt's own dialog), the first that can open kept, and why none can when none can. The
// survey really tries each, for the sheet's diagnostics.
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

    static const QString portalName;
    static const QString dialogName;
    [[nodiscard]] static const QList<Configuration>& recipes();
    [[nodiscard]] static Outcome picker(const QString& startingAt, const Builder& build = desktopBuilder());
    [[nodiscard]] static QList<Attempt> survey(const Builder& build = desktopBuilder());
    [[nodiscard]] static QString explanation(const std::optional<QString>& reason);
    [[nodiscard]] static Builder desktopBuilder();
};

} // namespace orvelle
