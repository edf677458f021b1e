#pragma once

#include <QHash>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvelle::testing {

// A real UPnP media renderer for the tests: gmediarender with clocked fake sinks (it plays in
// real time and shows nothing), on the first interface that is up and not loopback (a private
// network's tap interface under tests/support/with-network.sh). It is read here over plain SOAP
// with curl, not through the code under test.
class MediaRenderer
{
public:
    MediaRenderer() = default;
    ~MediaRenderer();
    MediaRenderer(const MediaRenderer&) = delete;
    MediaRenderer& operator=(const MediaRenderer&) = delete;

    // Starts it with `extra` options; the empty string on success, else why it cannot run here.
    QString start(const QString& friendlyName, const QStringList& extra = {});

    QString name;
    QString udn;
    QString interface;
    QString address;
    quint16 port = 0;

    // An action's answer, by argument: of the AVTransport, or of the RenderingControl.
    QHash<QString, QString> transport(const QString& action, const QList<std::pair<QString, QString>>& arguments = {}) const;
    QHash<QString, QString> rendering(const QString& action, const QList<std::pair<QString, QString>>& arguments = {}) const;
    // 0 to 100.
    [[nodiscard]] std::optional<int> volume() const;
    // Ends it at once, as a TV switched off at the wall.
    void kill();
    [[nodiscard]] QString state() const;
    [[nodiscard]] std::optional<double> position() const;
    [[nodiscard]] QString uri() const;
    [[nodiscard]] QString metadata() const;

private:
    QHash<QString, QString> call(const QString& service, const QString& path, const QString& action,
                                 const QList<std::pair<QString, QString>>& arguments) const;
    QProcess process;
};

} // namespace orvelle::testing
