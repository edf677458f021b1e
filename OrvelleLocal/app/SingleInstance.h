#pragma once

#include <QObject>
#include <QStringList>

class QLocalServer;

namespace orvelle {

// One app per user: the first process listens on a socket in the user's runtime folder (owner
// only); a later launch hands its request (a folder to open, show the window) to it and ends.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    struct Request
    {
        QString folder;    // empty: none given
        bool show = true;  // a launch with --background only makes sure the app runs
        QStringList files; // lesson files to play
        // The launcher's permission for the window to come to the front (Wayland's
        // XDG_ACTIVATION_TOKEN); empty when it gave none.
        QString activationToken;
    };

    explicit SingleInstance(QString name = defaultName(), QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when a running app took the request; this process should then end.
    [[nodiscard]] bool handOver(const Request& request) const;
    // Starts listening; false when another process listens already (it took over meanwhile).
    bool listen();

    [[nodiscard]] static QString defaultName();
    [[nodiscard]] static QByteArray encode(const Request& request);
    [[nodiscard]] static std::optional<Request> decode(const QByteArray& bytes);
    static constexpr qint64 largestRequest = 64 * 1024;

signals:
    void requested(const orvelle::SingleInstance::Request& request);

private:
    void accept();
    QString name;
    QLocalServer* server = nullptr;
};

} // namespace orvelle
