#pragma once

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace orvelle::testing {

// One node of the accessibility tree, as a screen reader addresses it.
struct AtSpiNode
{
    QString service;
    QDBusObjectPath path;
};

// A screen reader's view of the session: the accessibility bus (AT-SPI), read and worked as Orca
// does, over D-Bus.
class AtSpi
{
public:
    // The states a test reads (AtspiStateType).
    enum State
    {
        Active = 1,
        Enabled = 8,
        Focused = 12,
        Sensitive = 24,
        Showing = 25,
        Visible = 30
    };

    // The accessibility bus of this session, asked of the session bus (which starts it).
    AtSpi();
    bool connected() const { return bus.isConnected(); }

    // The application node of the process `pid`, when it is on the bus.
    std::optional<AtSpiNode> application(qint64 pid) const;
    QList<AtSpiNode> children(const AtSpiNode& node) const;
    QString name(const AtSpiNode& node) const;
    QString role(const AtSpiNode& node) const;
    bool has(const AtSpiNode& node, State state) const;
    QStringList actions(const AtSpiNode& node) const;
    // Runs the action `action` of `node` (as a screen reader's "activate"); false when it has none
    // of that name or the app refused it.
    bool act(const AtSpiNode& node, const QString& action) const;

    // The first node under `from`, depth first, that `match` takes. Hidden branches (not showing)
    // are not entered unless `hiddenToo`, as a screen reader reads what shows.
    std::optional<AtSpiNode> find(const AtSpiNode& from, const std::function<bool(const AtSpiNode&)>& match, bool hiddenToo = false) const;
    // Every node under `from` that shows on screen.
    QList<AtSpiNode> showing(const AtSpiNode& from) const;

private:
    QDBusConnection bus;
};

} // namespace orvelle::testing
