#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <QVariantList>

// The app is only forward-declared below, while the generated meta-object code needs the full type
// for the pointer property. This includes the header there and not for each user of this one.
Q_MOC_INCLUDE("app/OrvelleLocalApp.h")

namespace orvelle {

class OrvelleLocalApp;

// The window's top level: the tabs and their badge, the library tab's title and what it shows,
// the sheets, the banners and the welcome screen's texts.
class RootViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvelle::OrvelleLocalApp* app READ app WRITE setApp NOTIFY appChanged)
    Q_PROPERTY(Tab tab READ tab WRITE setTab NOTIFY tabChanged)
    Q_PROPERTY(bool picking READ picking WRITE setPicking NOTIFY pickingChanged)
    Q_PROPERTY(bool settings READ settings WRITE setSettings NOTIFY settingsChanged)
    Q_PROPERTY(QString title READ title NOTIFY libraryChanged)
    // The window's: the lesson playing, else the library's name, then the app's.
    Q_PROPERTY(QString windowTitle READ windowTitle NOTIFY windowTitleChanged)
    Q_PROPERTY(Content content READ content NOTIFY libraryChanged)
    Q_PROPERTY(Banner banner READ banner NOTIFY libraryChanged)
    Q_PROPERTY(QString readingText READ readingText NOTIFY libraryChanged)
    Q_PROPERTY(QString moveText READ moveText NOTIFY libraryChanged)
    Q_PROPERTY(QString moveDetail READ moveDetail NOTIFY libraryChanged)
    Q_PROPERTY(QString moveQuestion READ moveQuestion NOTIFY libraryChanged)
    // The active downloads, shown on the Downloads tab when above 0.
    Q_PROPERTY(int badge READ badge NOTIFY badgeChanged)
    Q_PROPERTY(QString welcomeIntro READ welcomeIntro CONSTANT)
    // [{icon, title, line}]
    Q_PROPERTY(QVariantList welcomePoints READ welcomePoints CONSTANT)
    Q_PROPERTY(QString lastFolder READ lastFolder NOTIFY libraryChanged)
    Q_PROPERTY(QString message READ message NOTIFY libraryChanged)
public:
    enum class Tab
    {
        Library,
        Discover,
        Downloads
    };
    // Registers the names with the meta-object system, so QML can use them and the property has a
    // known type.
    Q_ENUM(Tab)
    enum class Content
    {
        // Shown when the latest scan exists and is not empty; the other two divide the remaining
        // cases by whether a scan is running.
        Browser,
        Reading,
        Welcome
    };
    Q_ENUM(Content)
    enum class Banner
    {
        // At most one banner shows at a time.
        None,
        Move,
        Read
    };
    Q_ENUM(Banner)

    explicit RootViewModel(QObject* parent = nullptr);

    [[nodiscard]] OrvelleLocalApp* app() const { return shell; }
    void setApp(OrvelleLocalApp* app);
    [[nodiscard]] Tab tab() const { return selected; }
    void setTab(Tab tab);
    [[nodiscard]] bool picking() const { return isPicking; }
    void setPicking(bool picking);
    [[nodiscard]] bool settings() const { return isSettings; }
    void setSettings(bool settings);
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString windowTitle() const;
    [[nodiscard]] Content content() const;
    [[nodiscard]] Banner banner() const;
    [[nodiscard]] QString readingText() const;
    [[nodiscard]] QString moveText() const;
    [[nodiscard]] QString moveDetail() const;
    [[nodiscard]] QString moveQuestion() const;
    [[nodiscard]] int badge() const;
    [[nodiscard]] static QString welcomeIntro();
    [[nodiscard]] static QVariantList welcomePoints();
    [[nodiscard]] QString lastFolder() const;
    [[nodiscard]] QString message() const;

    Q_INVOKABLE void stopReading();

signals:
    void appChanged();
    void tabChanged();
    void pickingChanged();
    void settingsChanged();
    void libraryChanged();
    void badgeChanged();
    void windowTitleChanged();

private:
    void connectDownloads();
    // Becomes null by itself if the app is destroyed first, so the getters' null checks cover that
    // case too.
    QPointer<OrvelleLocalApp> shell;
    Tab selected = Tab::Library;
    bool isPicking = false;
    bool isSettings = false;
};

} // namespace orvelle
