#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace orvelle::testing {

// nginx serving a folder on a free loopback port, one process of its own (no master, no user
// switch, so it runs alike as root and as a user), logging every request as "METHOD /path STATUS".
class Nginx
{
public:
    // `serverExtra` goes into the server block (for example "limit_rate 100k;").
    explicit Nginx(const QString& root, const QByteArray& serverExtra = {});
    ~Nginx();
    Nginx(const Nginx&) = delete;
    Nginx& operator=(const Nginx&) = delete;

    // Empty when nginx is missing or did not start; why is in error().
    [[nodiscard]] QString base() const { return address; }
    [[nodiscard]] QString error() const { return why; }
    [[nodiscard]] QStringList requests() const;

private:
    QTemporaryDir dir;
    QProcess process;
    QString address;
    QString why;
};

} // namespace orvelle::testing
