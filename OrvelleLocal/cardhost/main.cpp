#include "card/CardHost.h"
#include "platform/Clock.h"
#include "platform/QtScheduler.h"

#include <QCoreApplication>

#include <cstdio>

using namespace orvelle;

// orvelle-card [--socket PATH]: started by the app when it first needs a card; ends once no card
// is left. A second host for the same user ends at once.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orvelle-card"));
    const QStringList arguments = QCoreApplication::arguments();
    const qsizetype at = arguments.indexOf(QStringLiteral("--socket"));
    const QString socket = at >= 1 && at + 1 < arguments.size() ? arguments[at + 1] : CardHost::defaultSocket();
    QtScheduler scheduler;
    CardHost host(socket, SystemClock::shared(), scheduler);
    QString why;
    if (!host.listen(&why)) {
        std::fprintf(stderr, "orvelle-card: %s\n", qPrintable(why));
        return 1;
    }
    QObject::connect(&host, &CardHost::idle, &app, &QCoreApplication::quit);
    return QCoreApplication::exec();
}
