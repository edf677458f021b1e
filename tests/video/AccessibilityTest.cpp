// The app's window as a screen reader reads it (Qt's accessibility tree, which AT-SPI publishes):
// on every tab each control has a name and an action, nothing off screen is read, and actions do
// what a click does.
#include "app/OrvelleLocalApp.h"
#include "app/ShareDialog.h"
#include "catalogue/CatalogueStore.h"
#include "downloads/DownloadManager.h"
#include "library/LibraryStore.h"
#include "platform/PlatformWords.h"
#include "platform/Translations.h"
#include "playback/PlayerCoordinator.h"
#include "playback/ProgressStore.h"
#include "screens/BrowseViewModel.h"
#include "screens/DiscoverViewModel.h"
#include "screens/RootViewModel.h"
#include "support/Wait.h"
#include "video/MainWindow.h"

#include <QAccessible>
#include <QFileInfo>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvelle;
using orvelle::testing::waitUntil;

namespace {

bool interactive(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::PageTab:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::MenuItem:
    case QAccessible::Link:
    case QAccessible::ComboBox:
    case QAccessible::ButtonMenu:
        return true;
    default:
        return false;
    }
}

// A control: by its role, or a list item that is pressed (an item delegate: the sheets' form rows),
// not a list item that only holds controls (a Downloads row).
bool interactive(QAccessibleInterface* node)
{
    if (node->role() == QAccessible::ListItem)
        return node->object() && node->object()->inherits("QQuickAbstractButton");
    return interactive(node->role());
}

QString describe(QAccessibleInterface* node)
{
    const QObject* object = node->object();
    return QStringLiteral("%1 \u201c%2\u201d (%3)")
        .arg(QString::number(int(node->role()), 16), node->text(QAccessible::Name),
             object ? object->objectName() + QLatin1Char(' ') + QString::fromLatin1(object->metaObject()->className()) : QString());
}

// Every node under `node`: what is hidden or unnamed, and controls without an action.
void walk(QAccessibleInterface* node, QStringList& faults, QList<QAccessibleInterface*>& controls, bool hidden = false)
{
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
        if (!child)
            continue;
        // A control off screen must not be read (a hidden bar's buttons, an empty badge); the
        // hidden tabs' pages keep their texts in the tree, marked invisible.
        if (child->state().invisible) {
            if (interactive(child) || child->text(QAccessible::Name) == QLatin1String("0"))
                faults << QStringLiteral("read while hidden: ") + describe(child);
            walk(child, faults, controls, true);
            continue;
        }
        if (hidden) {
            if (interactive(child) || child->text(QAccessible::Name) == QLatin1String("0"))
                faults << QStringLiteral("read while hidden: ") + describe(child);
            walk(child, faults, controls, true);
            continue;
        }
        if (interactive(child)) {
            controls << child;
            if (child->text(QAccessible::Name).trimmed().isEmpty())
                faults << QStringLiteral("no name: ") + describe(child);
            QAccessibleActionInterface* actions = child->actionInterface();
            const QStringList names = actions ? actions->actionNames() : QStringList();
            if (!names.contains(QAccessibleActionInterface::pressAction()) && !names.contains(QAccessibleActionInterface::toggleAction()))
                faults << QStringLiteral("no action: ") + describe(child) + QStringLiteral(" offers ") + names.join(QLatin1Char(','));
        }
        walk(child, faults, controls);
    }
}

QAccessibleInterface* named(const QList<QAccessibleInterface*>& controls, const QString& name)
{
    for (QAccessibleInterface* each : controls)
        if (each->text(QAccessible::Name) == name)
            return each;
    return nullptr;
}

// What was opened drawn, and what closed before gone (the app's event loop deletes it at once).
void settleOpened()
{
    waitUntil(
        [] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return false;
        },
        600);
}

// The app's window on a copy of the fixture library, once the library is read.
struct FixtureWindow
{
    QTemporaryDir home;
    const QString library = home.filePath(QStringLiteral("library"));
    OrvelleLocalApp app;
    QQmlApplicationEngine engine;
    QQuickWindow* window = nullptr;

    [[nodiscard]] bool open()
    {
        if (QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), QStringLiteral(ORVELLE_FIXTURES "/library"), library}) != 0)
            return false;
        app.open(library);
        window = orvelle::testing::loadMainWindow(engine, app);
        return window && waitUntil([&] { return app.store()->scan() && !app.store()->scanning(); }, 20000);
    }
};

} // namespace

TEST(Accessibility, EveryControlIsNamedActsAndIsReadOnlyWhenShown)
{
    FixtureWindow fixture;
    ASSERT_TRUE(fixture.open());
    OrvelleLocalApp& app = fixture.app;
    QQuickWindow* window = fixture.window;
    RootViewModel* root = window->findChild<RootViewModel*>();
    ASSERT_TRUE(root);

    const QList<std::pair<RootViewModel::Tab, const char*>> tabs{
        {RootViewModel::Tab::Library, "Library"}, {RootViewModel::Tab::Discover, "Discover"}, {RootViewModel::Tab::Downloads, "Downloads"}};
    for (const auto& [tab, label] : tabs) {
        root->setTab(tab);
        waitUntil([] { return false; }, 600); // the tab's screen drawn, its lists filled
        QStringList faults;
        QList<QAccessibleInterface*> controls;
        walk(QAccessible::queryAccessibleInterface(window), faults, controls);
        EXPECT_GE(controls.size(), 3u) << label << ": the tabs at least";
        EXPECT_TRUE(faults.isEmpty()) << label << ":\n" << faults.join(QLatin1Char('\n')).toStdString();
    }

    // The sheets, the shortcuts overlay and the player screen, each read while it is open.
    auto walkOpen = [&](const char* what) {
        settleOpened();
        QStringList faults;
        QList<QAccessibleInterface*> controls;
        walk(QAccessible::queryAccessibleInterface(window), faults, controls);
        EXPECT_TRUE(faults.isEmpty()) << what << ":\n" << faults.join(QLatin1Char('\n')).toStdString();
        return controls;
    };
    root->setTab(RootViewModel::Tab::Library);
    root->setSettings(true);
    // A form row pressed by a screen reader does what its click does: the troubleshooting section
    // unfolds, and what was folded away is read.
    QList<QAccessibleInterface*> settings = walkOpen("settings");
    EXPECT_FALSE(named(settings, QStringLiteral("Copy logs"))) << "folded away";
    QAccessibleInterface* fold = named(settings, QStringLiteral("Troubleshooting"));
    ASSERT_TRUE(fold) << "the settings sheet is read";
    fold->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(named(walkOpen("settings, unfolded"), QStringLiteral("Copy logs")));
    root->setSettings(false);
    root->setPicking(true);
    walkOpen("library folder sheet");
    root->setPicking(false);
    if (QObject* menuButton = window->findChild<QObject*>(QStringLiteral("appMenuButton"))) {
        QMetaObject::invokeMethod(menuButton, "clicked");
        QList<QAccessibleInterface*> menu = walkOpen("app menu");
        QAccessibleInterface* shortcuts = named(menu, QStringLiteral("Keyboard shortcuts (Ctrl+?)"));
        ASSERT_TRUE(shortcuts) << "the menu's items are read";
        shortcuts->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QAccessibleInterface* close = named(walkOpen("shortcuts overlay"), QStringLiteral("Close"));
        ASSERT_TRUE(close) << "its press opened the overlay";
        close->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }
    const auto& videos = app.store()->scan()->videos;
    ASSERT_FALSE(videos.isEmpty());
    app.player()->play(videos.first(), videos);
    QList<QAccessibleInterface*> player = walkOpen("player");
    EXPECT_TRUE(named(player, QStringLiteral("Close"))) << "the player's controls are read";
    // The output picker opens its menu for a screen reader too, and every item of it is named and acts.
    QAccessibleInterface* output = named(player, QStringLiteral("Audio and video output"));
    ASSERT_TRUE(output);
    output->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QList<QAccessibleInterface*> outputs = walkOpen("output menu");
    QAccessibleInterface* here = named(outputs, QStringLiteral("System default"));
    ASSERT_TRUE(here) << "the press opened the menu with this computer's outputs";
    EXPECT_EQ(here->role(), QAccessible::MenuItem);
    here->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    walkOpen("output menu closed");
    app.player()->close();
    waitUntil([] { return false; }, 300);

    // Actions do what clicks do: a tab opens its screen.
    root->setTab(RootViewModel::Tab::Library);
    waitUntil([] { return false; }, 300);
    QStringList faults;
    QList<QAccessibleInterface*> controls;
    walk(QAccessible::queryAccessibleInterface(window), faults, controls);
    QAccessibleInterface* discover = named(controls, QStringLiteral("Discover"));
    ASSERT_TRUE(discover);
    discover->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(waitUntil([&] { return root->tab() == RootViewModel::Tab::Discover; }, 3000)) << "the Discover tab's press opened it";

    // A course card's "Download …" queues the course, as its click does.
    ASSERT_TRUE(waitUntil([&] { return !app.catalogue()->index().isEmpty(); }, 20000));
    waitUntil([] { return false; }, 600);
    QAccessibleInterface* download = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            controls.clear();
            walk(QAccessible::queryAccessibleInterface(window), faults, controls);
            for (QAccessibleInterface* each : std::as_const(controls))
                if (each->text(QAccessible::Name).startsWith(QLatin1String("Download ")) && each->state().disabled == false)
                    download = each;
            return download != nullptr;
        },
        10000));
    ASSERT_TRUE(app.downloads());
    const qsizetype before = app.downloads()->tasks().size();
    download->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(waitUntil([&] { return app.downloads()->tasks().size() > before; }, 5000))
        << "pressing " << download->text(QAccessible::Name).toStdString() << " queued nothing";
}

namespace {

// The texts a screen reader reads now: names and descriptions of what is shown, with the object
// each belongs to. The background journal's lines are left out: a log, kept in English for bug reports.
void shownTexts(QAccessibleInterface* node, QList<std::pair<QString, QString>>& texts)
{
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
        if (!child || child->state().invisible)
            continue;
        bool journal = false;
        for (const QObject* object = child->object(); object && !journal;) {
            journal = object->objectName() == QLatin1String("journalLine");
            object = object->parent();
        }
        if (journal)
            continue;
        for (const QAccessible::Text which : {QAccessible::Name, QAccessible::Description})
            if (const QString text = child->text(which).trimmed(); !text.isEmpty())
                texts.append({text, describe(child)});
        shownTexts(child, texts);
    }
}

// What is left of a text once its pseudo translations and the library's own words (titles,
// roles, file names) are taken out: a word here is one the catalogue never saw.
QString untranslatedPart(QString text, const QStringList& data)
{
    static const QRegularExpression pseudo(QStringLiteral("\\[[^\\[\\]]*~\\]"));
    for (QString before; before != text;) {
        before = text;
        text.remove(pseudo);
    }
    for (const QString& each : data)
        text.remove(each, Qt::CaseInsensitive);
    // The player's own words below its sentence.
    if (const qsizetype mpv = text.indexOf(QLatin1String("\nmpv: ")); mpv >= 0)
        text.truncate(mpv);
    // Identifiers (com.example.widget), unit symbols and the keys that have no other name (Esc, F5,
    // a letter) are no words to translate; the app's name is a name.
    static const QRegularExpression identifiers(QStringLiteral("\\S+\\.\\S+\\.\\S+|\\b[KMGTP]B\\b"));
    // Dates are written by the locale, in a format from the catalogue.
    static const QRegularExpression dates(QStringLiteral("\\b(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) \\d{1,2}, \\d{4}\\b"));
    text.remove(dates);
    text.remove(identifiers);
    static const QRegularExpression keys(QStringLiteral("\\b(Esc|F\\d+|[A-Z])\\b|Orvelle Local|mpv"));
    text.remove(keys);
    static const QRegularExpression letter(QStringLiteral("\\p{L}{2,}"));
    return letter.match(text).hasMatch() ? text.trimmed() : QString();
}

} // namespace

// In the pseudo language every text of every screen is translated: a text the catalogue never saw
// (a literal the code shows as it is, a sentence put together from English words) shows up here
// with its letters unaccented.
TEST(Accessibility, EveryTextShownComesFromTheCatalogue)
{
    ASSERT_EQ(Translations::install(QStringLiteral("pseudo")), QStringLiteral("pseudo"));
    const auto english = qScopeGuard([] { Translations::install(QStringLiteral("en")); });
    ASSERT_TRUE(Translations::holdsPseudo(QCoreApplication::translate("BrowseView", "Courses"))) << "the pseudo catalogue is loaded";

    FixtureWindow fixture;
    ASSERT_TRUE(fixture.open());
    OrvelleLocalApp& app = fixture.app;
    QQuickWindow* window = fixture.window;
    const QString& library = fixture.library;
    ASSERT_TRUE(waitUntil([&] { return !app.catalogue()->index().isEmpty(); }, 20000));
    RootViewModel* root = window->findChild<RootViewModel*>();
    ASSERT_TRUE(root);

    // The library's and the catalogue's own words, longest first (a title may hold a shorter one).
    QStringList data{QFileInfo(library).fileName(), library};
    const LibraryScan& scan = *app.store()->scan();
    auto addLessons = [&data](const QList<Lesson>& lessons) {
        for (const Lesson& lesson : lessons)
            data << lesson.title << lesson.role << QFileInfo(lesson.url).fileName();
    };
    for (const Course& course : scan.courses) {
        data << course.title << course.role << course.category;
        addLessons(course.lessons);
    }
    addLessons(scan.videos);
    addLessons(scan.commentaries);
    data << PlatformWords::systemName();
    if (const auto& catalogue = app.catalogue()->catalog())
        data << catalogue->season << catalogue->patch;
    for (const CatalogItem& item : app.catalogue()->index().ordered())
        data << item.title << item.role << item.category;
    data.removeAll(QString());
    data.removeDuplicates();
    std::sort(data.begin(), data.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });

    QStringList faults;
    auto read = [&](const char* where) {
        settleOpened();
        QList<std::pair<QString, QString>> texts;
        shownTexts(QAccessible::queryAccessibleInterface(window), texts);
        for (const auto& [text, owner] : std::as_const(texts))
            if (const QString left = untranslatedPart(text, data); !left.isEmpty())
                faults << QStringLiteral("%1: \u201c%2\u201d (%3)").arg(QLatin1String(where), text, owner);
        return texts.size();
    };

    for (const auto& [tab, label] : {std::pair{RootViewModel::Tab::Library, "library"}, std::pair{RootViewModel::Tab::Discover, "discover"},
                                     std::pair{RootViewModel::Tab::Downloads, "downloads"}}) {
        root->setTab(tab);
        EXPECT_GT(read(label), 3) << label << " is read";
    }
    // A course queued from Discover: the Downloads rows and their buttons in the states they reach.
    auto* discover = window->findChild<DiscoverViewModel*>();
    ASSERT_TRUE(discover);
    for (const CatalogItem& item : app.catalogue()->index().ordered())
        if (item.kind == QLatin1String("course"))
            discover->queueCourse(item.id);
    ASSERT_TRUE(app.downloads());
    EXPECT_FALSE(app.downloads()->tasks().isEmpty()) << "the demo site's courses are queued";
    root->setTab(RootViewModel::Tab::Downloads);
    read("downloads, running");
    root->setTab(RootViewModel::Tab::Library);
    ASSERT_FALSE(scan.courses.isEmpty());
    auto* browse = window->findChild<BrowseViewModel*>();
    ASSERT_TRUE(browse);
    browse->exportCourse(scan.courses.first().id);
    read("export dialog");
    browse->finishExport(false, false);
    browse->deleteCourse(scan.courses.first().id);
    read("delete dialog");
    browse->finishDelete(false);
    auto* list = window->findChild<QQuickItem*>(QStringLiteral("browseList"));
    ASSERT_TRUE(list);
    QMetaObject::invokeMethod(list->parentItem(), "openCourse", Q_ARG(QString, scan.courses.first().id));
    read("course page");
    if (QObject* back = window->findChild<QObject*>(QStringLiteral("back")))
        QMetaObject::invokeMethod(back, "clicked");
    root->setSettings(true);
    read("settings");
    if (QObject* fold = window->findChild<QObject*>(QStringLiteral("troubleshooting")))
        QMetaObject::invokeMethod(fold, "clicked");
    read("settings, troubleshooting");
    root->setSettings(false);
    root->setPicking(true);
    read("library folder sheet");
    root->setPicking(false);
    for (const auto& [entry, popup] : {std::pair{"menuShortcuts", "shortcutsSheet"}, std::pair{"menuAbout", "aboutDialog"}}) {
        QObject* menuButton = window->findChild<QObject*>(QStringLiteral("appMenuButton"));
        ASSERT_TRUE(menuButton);
        QMetaObject::invokeMethod(menuButton, "clicked");
        read("app menu");
        if (QObject* menu = window->findChild<QObject*>(QStringLiteral("appMenu")))
            QMetaObject::invokeMethod(menu, "close");
        QObject* item = window->findChild<QObject*>(QLatin1String(entry));
        ASSERT_TRUE(item) << entry;
        QMetaObject::invokeMethod(item, "triggered");
        read(popup);
        if (QObject* shown = window->findChild<QObject*>(QLatin1String(popup)))
            QMetaObject::invokeMethod(shown, "close");
    }
    ASSERT_FALSE(scan.videos.isEmpty());
    app.player()->play(scan.videos.first(), scan.videos);
    read("player");
    app.player()->close();
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " texts not from the catalogue:\n" << faults.join(QLatin1Char('\n')).toStdString();
}
