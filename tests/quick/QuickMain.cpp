// Qt Quick Test of the real screens: the app object on a copy of the fixture library, handed to
// the tests as the singleton TestApp.app.
#include "app/OrvelleLocalApp.h"
#include "catalogue/DemoSite.h"
#include "library/LibraryStore.h"
#include "screens/ScreensEngine.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQuickTest>

// A plugin linked in statically is registered only when something names its class. Without this
// line the QML module it provides could not be imported by the tests.
Q_IMPORT_QML_PLUGIN(OrvelleLocal_ScreensPlugin)

class TestApp : public QObject
{
    Q_OBJECT
    Q_PROPERTY(orvelle::OrvelleLocalApp* app READ app CONSTANT)
    Q_PROPERTY(QString library READ library CONSTANT)
    // 400 courses of 5 lessons and 2,000 videos (empty files).
    Q_PROPERTY(QString bigLibrary READ bigLibrary CONSTANT)
    Q_PROPERTY(QString emptyFolder READ emptyFolder CONSTANT)
    // A second copy of the fixture library, for tests that download into their library.
    Q_PROPERTY(QString downloadLibrary READ downloadLibrary CONSTANT)
public:
    orvelle::OrvelleLocalApp* app() const { return shell.get(); }
    QString library() const { return folder; }
    QString bigLibrary() const
    {
        // Built at the first read. The folder's existence marks it as done, so later reads cost
        // nothing and see the same files.
        const QString big = home.filePath(QStringLiteral("big"));
        if (!QDir(big).exists()) {
            for (int c = 0; c < 400; ++c) {
                // Odd numbers go to top and even ones to mid, padded to three digits: 7 gives
                // "/Courses/top/Course 007".
                const QString course = big + QStringLiteral("/Courses/%1/Course %2")
                                                 .arg(c % 2 ? QStringLiteral("top") : QStringLiteral("mid"))
                                                 .arg(c, 3, 10, QLatin1Char('0'));
                QDir().mkpath(course);
                // Opening a file for writing creates it, and the temporary closes it at the end of
                // the statement. Both places take the same number: 1 gives "01 - Lesson 01
                // 1080p.ts".
                for (int l = 1; l <= 5; ++l)
                    QFile(course + QStringLiteral("/%1 - Lesson %1 1080p.ts").arg(l, 2, 10, QLatin1Char('0'))).open(QIODevice::WriteOnly);
            }
            QDir().mkpath(big + QStringLiteral("/Videos/jungle/Clips"));
            for (int v = 0; v < 2000; ++v)
                QFile(big + QStringLiteral("/Videos/jungle/Clips/Clip %1.mp4").arg(v, 4, 10, QLatin1Char('0'))).open(QIODevice::WriteOnly);
        }
        return big;
    }

    QString downloadLibrary() const
    {
        // The copy must not exist when cp runs: with an existing target, cp -r would put the
        // library inside it as a subfolder.
        const QString copy = home.filePath(QStringLiteral("downloads-library"));
        if (!QDir(copy).exists())
            QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), QStringLiteral(ORVELLE_FIXTURES "/library"), copy});
        return copy;
    }

    QString emptyFolder() const
    {
        const QString empty = home.filePath(QStringLiteral("empty"));
        QDir().mkpath(empty);
        return empty;
    }

public slots:
    // The demo site the app runs on: part n of a lesson answered n × `ms` late; a lesson's parts
    // after its first failing until healed.
    void pace(int ms) { shell->demo()->setPartDelay(std::chrono::milliseconds(ms)); }
    void failParts(const QString& lessonId) { shell->demo()->failParts(lessonId); }
    void heal(const QString& lessonId) { shell->demo()->heal(lessonId); }

    // Qt Quick Test calls this once the application object exists and before any QML engine does.
    // The environment is set before the app object is built, so that the paths it takes from there
    // lie in the temporary home.
    void applicationAvailable()
    {
        QQuickStyle::setStyle(QStringLiteral("Basic"));
        // Each variable gets its own folder, named after it in lower case: XDG_DATA_HOME points to
        // xdg_data_home under the temporary home.
        for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_VIDEOS_DIR", "XDG_RUNTIME_DIR"})
            qputenv(variable, (home.path() + QLatin1Char('/') + QString::fromLatin1(variable).toLower()).toUtf8());
        qputenv("HOME", home.path().toUtf8());
        folder = home.filePath(QStringLiteral("library"));
        QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), QStringLiteral(ORVELLE_FIXTURES "/library"), folder});
        shell = std::make_unique<orvelle::OrvelleLocalApp>();
        shell->open(folder);
    }
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        // Called before the test documents are loaded, so their imports find the prepared engine
        // and the TestApp singleton.
        orvelle::ScreensEngine::prepare(*engine);
        qmlRegisterSingletonInstance("OrvelleLocal.Testing", 1, 0, "TestApp", this);
    }
    // Runs after the last test, while the application object still lives. Left to this object's
    // destructor, the app object would outlive it.
    void cleanupTestCase() { shell.reset(); }

private:
    // Declared before the app object and so destroyed after it: the folders stay until nothing
    // uses them.
    QTemporaryDir home;
    QString folder;
    std::unique_ptr<orvelle::OrvelleLocalApp> shell;
};

QUICK_TEST_MAIN_WITH_SETUP(screens, TestApp)

#include "QuickMain.moc"
