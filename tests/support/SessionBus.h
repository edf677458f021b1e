#pragma once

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

} // namespace orvelle::testing
