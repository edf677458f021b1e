#include "WaylandDisplay.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Every test program runs with its own XDG folders so nothing touches the user's files, nor meets
// the user's card host.
int main(int argc, char** argv)
{
    static QTemporaryDir home;
    orvelle::testing::keepWaylandDisplay();
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_VIDEOS_DIR", "XDG_RUNTIME_DIR"}) {
        const QByteArray value = home.path().toUtf8() + '/' + QByteArray(variable).toLower();
        qputenv(variable, value);
    }
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orvelle-local-tests"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
