#include <QGuiApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The screens' models need a GUI application (clipboard, fonts); it runs offscreen, with its own
// XDG folders so nothing touches the user's files.
int main(int argc, char** argv)
{
    static QTemporaryDir home;
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_VIDEOS_DIR", "XDG_RUNTIME_DIR"}) {
        const QByteArray value = home.path().toUtf8() + '/' + QByteArray(variable).toLower();
        qputenv(variable, value);
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orvelle-local-tests"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
