#pragma once

#include <QList>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace orvelle::testing {

// A private session bus for this test process: a dbus-daemon of its own, started on the first
// call (before the process first asks for the session bus) and kept until the process ends.
// False when there is no dbus-daemon.
bool privateSessionBus();

// Runs a client program (playerctl, dbus-send) to its end while this process keeps answering on
// the bus; its standard output, trimmed.
QString runClient(const QString& program, const QStringList& arguments);

// The positions a client of the media controls hears in Seeked (connect its slot on a connection
// of the test's own).
class SeekListener : public QObject
{
    Q_OBJECT
public:
    QList<qlonglong> heard;
public slots:
    void seeked(qlonglong position) { heard << position; }
};

} // namespace orvelle::testing
