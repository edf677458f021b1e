// Qt Quick Test of the real screens: the app object on a copy of the fixture library, handed to
// the tests as the singleton TestApp.app.
#include "app/OrvelleLocalApp.h"
#include "library/LibraryStore.h"
#include "screens/IconProvider.h"
#include "screens/PosterImageProvider.h"

#include <QDir>
#include <QProcess>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(OrvelleLocal_ScreensPlugin)

class TestApp : public QObject
{
    Q_OBJECT
    Q_PROPERTY(orvelle::OrvelleLocalApp* app READ app CONSTANT)
    Q_PROPERTY(QString library READ library CONSTANT)
public:
    orvelle::OrvelleLocalApp* app() const { return shell.get(); }
    QString library() const { return folder; }

public slots:
    void applicationAvailable()
    {
        QQuickStyle::setStyle(QStringLiteral("Basic"));
        for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_VIDEOS_DIR"})
            qputenv(variable, (home.path() + QLatin1Char('/') + QString::fromLatin1(variable).toLower()).toUtf8());
        qputenv("HOME", home.path().toUtf8());
        folder = home.filePath(QStringLiteral("library"));
        QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), QStringLiteral(ORVELLE_FIXTURES "/library"), folder});
        shell = std::make_unique<orvelle::OrvelleLocalApp>();
        shell->open(folder);
    }
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/"));
        engine->addImageProvider(QStringLiteral("icon"), new orvelle::IconProvider);
        engine->addImageProvider(QStringLiteral("poster"), new orvelle::PosterImageProvider);
        qmlRegisterSingletonInstance("OrvelleLocal.Testing", 1, 0, "TestApp", this);
    }
    void cleanupTestCase() { shell.reset(); }

private:
    QTemporaryDir home;
    QString folder;
    std::unique_ptr<orvelle::OrvelleLocalApp> shell;
};

QUICK_TEST_MAIN_WITH_SETUP(screens, TestApp)

#include "QuickMain.moc"
