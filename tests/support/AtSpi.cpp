#include "AtSpi.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QDBusVariant>

Q_DECLARE_METATYPE(orvelle::testing::AtSpiNode)
Q_DECLARE_METATYPE(QList<orvelle::testing::AtSpiNode>)

namespace orvelle::testing {

QDBusArgument& operator<<(QDBusArgument& argument, const AtSpiNode& node)
{
    argument.beginStructure();
    argument << node.service << node.path;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, AtSpiNode& node)
{
    argument.beginStructure();
    argument >> node.service >> node.path;
    argument.endStructure();
    return argument;
}

namespace {

const QString accessible = QStringLiteral("org.a11y.atspi.Accessible");

QDBusConnection accessibilityBus()
{
    qDBusRegisterMetaType<AtSpiNode>();
    qDBusRegisterMetaType<QList<AtSpiNode>>();
    QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                                      QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
    const QDBusReply<QString> address = QDBusConnection::sessionBus().call(ask, QDBus::Block, 10000);
    if (!address.isValid() || address.value().isEmpty())
        return QDBusConnection(QStringLiteral("no accessibility bus"));
    return QDBusConnection::connectToBus(address.value(), QStringLiteral("accessibility bus"));
}

} // namespace

AtSpi::AtSpi() : bus(accessibilityBus()) {}

std::optional<AtSpiNode> AtSpi::application(qint64 pid) const
{
    const AtSpiNode desktop{QStringLiteral("org.a11y.atspi.Registry"), QDBusObjectPath(QStringLiteral("/org/a11y/atspi/accessible/root"))};
    for (const AtSpiNode& app : children(desktop)) {
        const QDBusReply<uint> owner = bus.interface()->servicePid(app.service);
        if (owner.isValid() && qint64(owner.value()) == pid)
            return app;
    }
    return std::nullopt;
}

QList<AtSpiNode> AtSpi::children(const AtSpiNode& node) const
{
    const QDBusMessage call = QDBusMessage::createMethodCall(node.service, node.path.path(), accessible, QStringLiteral("GetChildren"));
    const QDBusReply<QList<AtSpiNode>> reply = bus.call(call, QDBus::Block, 5000);
    return reply.isValid() ? reply.value() : QList<AtSpiNode>();
}

QString AtSpi::name(const AtSpiNode& node) const
{
    QDBusMessage get = QDBusMessage::createMethodCall(node.service, node.path.path(), QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << accessible << QStringLiteral("Name");
    const QDBusReply<QDBusVariant> reply = bus.call(get, QDBus::Block, 5000);
    return reply.isValid() ? reply.value().variant().toString() : QString();
}

QString AtSpi::role(const AtSpiNode& node) const
{
    const QDBusMessage call = QDBusMessage::createMethodCall(node.service, node.path.path(), accessible, QStringLiteral("GetRoleName"));
    const QDBusReply<QString> reply = bus.call(call, QDBus::Block, 5000);
    return reply.isValid() ? reply.value() : QString();
}

bool AtSpi::has(const AtSpiNode& node, State state) const
{
    const QDBusMessage call = QDBusMessage::createMethodCall(node.service, node.path.path(), accessible, QStringLiteral("GetState"));
    const QDBusMessage reply = bus.call(call, QDBus::Block, 5000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    QList<uint> words;
    reply.arguments().first().value<QDBusArgument>() >> words;
    const int word = int(state) / 32;
    return word < words.size() && (words[word] >> (int(state) % 32) & 1U);
}

QStringList AtSpi::actions(const AtSpiNode& node) const
{
    QStringList names;
    QDBusMessage get = QDBusMessage::createMethodCall(node.service, node.path.path(), QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << QStringLiteral("org.a11y.atspi.Action") << QStringLiteral("NActions");
    const QDBusReply<QDBusVariant> count = bus.call(get, QDBus::Block, 5000);
    for (int i = 0; count.isValid() && i < count.value().variant().toInt(); ++i) {
        QDBusMessage call = QDBusMessage::createMethodCall(node.service, node.path.path(), QStringLiteral("org.a11y.atspi.Action"),
                                                           QStringLiteral("GetName"));
        call << i;
        const QDBusReply<QString> name = bus.call(call, QDBus::Block, 5000);
        names << (name.isValid() ? name.value() : QString());
    }
    return names;
}

bool AtSpi::act(const AtSpiNode& node, const QString& action) const
{
    const qsizetype index = actions(node).indexOf(action);
    if (index < 0)
        return false;
    QDBusMessage call =
        QDBusMessage::createMethodCall(node.service, node.path.path(), QStringLiteral("org.a11y.atspi.Action"), QStringLiteral("DoAction"));
    call << int(index);
    const QDBusReply<bool> done = bus.call(call, QDBus::Block, 5000);
    return done.isValid() && done.value();
}

std::optional<AtSpiNode> AtSpi::find(const AtSpiNode& from, const std::function<bool(const AtSpiNode&)>& match, bool hiddenToo) const
{
    for (const AtSpiNode& child : children(from)) {
        if (!hiddenToo && !has(child, Showing))
            continue;
        if (match(child))
            return child;
        if (auto found = find(child, match, hiddenToo))
            return found;
    }
    return std::nullopt;
}

QList<AtSpiNode> AtSpi::showing(const AtSpiNode& from) const
{
    QList<AtSpiNode> all;
    find(from, [&all](const AtSpiNode& node) {
        all << node;
        return false;
    });
    return all;
}

} // namespace orvelle::testing
