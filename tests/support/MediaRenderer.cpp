#include "MediaRenderer.h"

#include "Wait.h"

#include <QCoreApplication>
#include <QNetworkInterface>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QUuid>

namespace orvelle::testing {

MediaRenderer::~MediaRenderer()
{
    if (process.state() != QProcess::NotRunning) {
        process.terminate();
        if (!process.waitForFinished(5000))
            process.kill();
        process.waitForFinished(2000);
    }
}

QString MediaRenderer::start(const QString& friendlyName, const QStringList& extra)
{
    if (QStandardPaths::findExecutable(QStringLiteral("gmediarender")).isEmpty())
        return QStringLiteral("no gmediarender here");
    for (const QNetworkInterface& each : QNetworkInterface::allInterfaces()) {
        const auto flags = each.flags();
        if (!(flags & QNetworkInterface::IsUp) || (flags & QNetworkInterface::IsLoopBack) || !(flags & QNetworkInterface::CanMulticast))
            continue;
        for (const QNetworkAddressEntry& entry : each.addressEntries()) {
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol) {
                interface = each.name();
                address = entry.ip().toString();
                break;
            }
        }
        if (!address.isEmpty())
            break;
    }
    // gmediarender's UPnP library refuses the loopback interface.
    if (address.isEmpty())
        return QStringLiteral("no network interface but loopback here");
    name = friendlyName;
    udn = QStringLiteral("uuid:") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    port = quint16(49152 + QCoreApplication::applicationPid() % 10000);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("gmediarender"),
                  QStringList{QStringLiteral("-I"), interface, QStringLiteral("-p"), QString::number(port), QStringLiteral("-f"), name,
                              QStringLiteral("-u"), udn.mid(5), QStringLiteral("--gstout-videopipe=fakesink sync=true"),
                              QStringLiteral("--gstout-audiopipe=fakesink sync=true")} +
                      extra);
    if (!process.waitForStarted())
        return QStringLiteral("gmediarender did not start");
    // Ready once it answers on its port (libupnp may take the next port when this one is taken).
    const bool ready = waitUntil(
        [&] {
            if (process.state() == QProcess::NotRunning)
                return true;
            const QString out = QString::fromUtf8(process.peek(1 << 16));
            if (!out.contains(QLatin1String("Ready for rendering")))
                return false;
            QTcpSocket probe;
            probe.connectToHost(address, port);
            return probe.waitForConnected(200);
        },
        10000);
    if (!ready || process.state() == QProcess::NotRunning)
        return QStringLiteral("gmediarender did not come up on %1: %2").arg(interface, QString::fromUtf8(process.readAll()));
    return {};
}

QHash<QString, QString> MediaRenderer::transport(const QString& action, const QList<std::pair<QString, QString>>& arguments) const
{
    return call(QStringLiteral("AVTransport"), QStringLiteral("rendertransport1"), action, arguments);
}

QHash<QString, QString> MediaRenderer::rendering(const QString& action, const QList<std::pair<QString, QString>>& arguments) const
{
    return call(QStringLiteral("RenderingControl"), QStringLiteral("rendercontrol1"), action, arguments);
}

std::optional<int> MediaRenderer::volume() const
{
    bool ok = false;
    const int v = rendering(QStringLiteral("GetVolume"), {{QStringLiteral("Channel"), QStringLiteral("Master")}})
                      .value(QStringLiteral("CurrentVolume"))
                      .toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

void MediaRenderer::kill()
{
    process.kill();
    process.waitForFinished(5000);
}

QHash<QString, QString> MediaRenderer::call(const QString& service, const QString& path, const QString& action,
                                            const QList<std::pair<QString, QString>>& arguments) const
{
    QString body = QStringLiteral("<?xml version=\"1.0\"?><s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                                  "s:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"><s:Body><u:%1 "
                                  "xmlns:u=\"urn:schemas-upnp-org:service:%2:1\"><InstanceID>0</InstanceID>")
                       .arg(action, service);
    for (const auto& [key, value] : arguments)
        body += QStringLiteral("<%1>%2</%1>").arg(key, value.toHtmlEscaped());
    body += QStringLiteral("</u:%1></s:Body></s:Envelope>").arg(action);
    QProcess curl;
    curl.start(QStringLiteral("curl"),
               {QStringLiteral("-s"), QStringLiteral("--max-time"), QStringLiteral("5"), QStringLiteral("-H"),
                QStringLiteral("Content-Type: text/xml; charset=\"utf-8\""), QStringLiteral("-H"),
                QStringLiteral("SOAPACTION: \"urn:schemas-upnp-org:service:%1:1#%2\"").arg(service, action),
                QStringLiteral("--data-binary"), body, QStringLiteral("http://%1:%2/upnp/control/%3").arg(address).arg(port).arg(path)});
    curl.waitForFinished(10000);
    const QString reply = QString::fromUtf8(curl.readAllStandardOutput());
    QHash<QString, QString> values;
    static const QRegularExpression field(QStringLiteral("<(\\w+)>([^<]*)</\\1>"));
    for (auto it = field.globalMatch(reply); it.hasNext();) {
        const auto m = it.next();
        // The values come escaped once more inside the SOAP body.
        QString v = m.captured(2);
        v.replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&quot;"), QLatin1String("\""));
        v.replace(QLatin1String("&amp;"), QLatin1String("&"));
        values.insert(m.captured(1), v);
    }
    return values;
}

QString MediaRenderer::state() const
{
    return transport(QStringLiteral("GetTransportInfo")).value(QStringLiteral("CurrentTransportState"));
}

std::optional<double> MediaRenderer::position() const
{
    const QString t = transport(QStringLiteral("GetPositionInfo")).value(QStringLiteral("RelTime"));
    const QStringList parts = t.split(QLatin1Char(':'));
    if (parts.size() != 3)
        return std::nullopt;
    return parts[0].toDouble() * 3600 + parts[1].toDouble() * 60 + parts[2].toDouble();
}

QString MediaRenderer::uri() const
{
    return transport(QStringLiteral("GetMediaInfo")).value(QStringLiteral("CurrentURI"));
}

QString MediaRenderer::metadata() const
{
    return transport(QStringLiteral("GetMediaInfo")).value(QStringLiteral("CurrentURIMetaData"));
}

} // namespace orvelle::testing
