#pragma once

#include "card/DebugReport.h"
#include "platform/OffThread.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// The app type is only forward-declared here, but moc's generated code needs it complete for the
// app property; this adds the include there and keeps it out of this header.
Q_MOC_INCLUDE("app/OrvelleLocalApp.h")

namespace orvelle {

class OrvelleLocalApp;

// The settings sheet: the library folder, the download settings and counts, the background
// journal, the download card's diagnosis, the library's figures and the version, and "Copy logs".
class SettingsViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvelle::OrvelleLocalApp* app READ app WRITE setApp NOTIFY appChanged)
    Q_PROPERTY(bool picking READ picking WRITE setPicking NOTIFY pickingChanged)
    // Folder
    Q_PROPERTY(QString folderName READ folderName NOTIFY folderChanged)
    Q_PROPERTY(QString filesLocation READ filesLocation NOTIFY folderChanged)
    Q_PROPERTY(QString source READ source NOTIFY folderChanged)
    // "Moving", "Reading" or "" with its value; else the store's message (statusLabel empty).
    Q_PROPERTY(QString statusLabel READ statusLabel NOTIFY folderChanged)
    Q_PROPERTY(QString statusValue READ statusValue NOTIFY folderChanged)
    Q_PROPERTY(QString message READ message NOTIFY folderChanged)
    Q_PROPERTY(bool canChoose READ canChoose NOTIFY folderChanged)
    Q_PROPERTY(bool showForget READ showForget NOTIFY folderChanged)
    Q_PROPERTY(bool canForget READ canForget NOTIFY folderChanged)
    Q_PROPERTY(QString folderFooter READ folderFooter CONSTANT)
    // Downloads
    Q_PROPERTY(QString quality READ quality NOTIFY downloadsChanged)
    Q_PROPERTY(QString inQueue READ inQueue NOTIFY downloadsChanged)
    Q_PROPERTY(QString onDisk READ onDisk NOTIFY downloadsChanged)
    Q_PROPERTY(QString downloadsFooter READ downloadsFooter CONSTANT)
    // [{label, tier}] of the quality order.
    Q_PROPERTY(QVariantList qualities READ qualities NOTIFY downloadsChanged)
    // Background queue
    Q_PROPERTY(QStringList journal READ journal NOTIFY journalChanged)
    Q_PROPERTY(QString journalFooter READ journalFooter CONSTANT)
    // The download card
    Q_PROPERTY(QString verdict READ verdict NOTIFY reportChanged)
    Q_PROPERTY(QStringList facts READ facts NOTIFY reportChanged)
    Q_PROPERTY(QString cardFooter READ cardFooter CONSTANT)
    // Library
    Q_PROPERTY(bool hasScan READ hasScan NOTIFY scanChanged)
    Q_PROPERTY(QString lessons READ lessons NOTIFY scanChanged)
    Q_PROPERTY(QString courses READ courses NOTIFY scanChanged)
    Q_PROPERTY(QString size READ size NOTIFY scanChanged)
    Q_PROPERTY(QString catalogue READ catalogue NOTIFY scanChanged)
    // About
    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(QString about READ about CONSTANT)
    // "Copied {n} lines to the clipboard." after Copy logs, else empty.
    Q_PROPERTY(QString copied READ copied NOTIFY copiedChanged)
public:
    // Journal lines listed on the sheet.
    static constexpr qsizetype shown = 16;
    // Journal lines asked for by Copy logs, also given to the report as its limit. Keep it at
    // least as large as shown, or copying would shorten the list on the sheet.
    static constexpr qsizetype kept = 240;

    explicit SettingsViewModel(QObject* parent = nullptr);

    // Turns null by itself once the app is destroyed, because the member behind it is a QPointer.
    [[nodiscard]] OrvelleLocalApp* app() const { return shell; }
    // Setting the same app again does nothing; null detaches from the current one.
    void setApp(OrvelleLocalApp* app);
    [[nodiscard]] bool picking() const { return isPicking; }
    void setPicking(bool picking);

    [[nodiscard]] QString folderName() const;
    [[nodiscard]] QString filesLocation() const;
    [[nodiscard]] QString source() const;
    [[nodiscard]] QString statusLabel() const;
    [[nodiscard]] QString statusValue() const;
    [[nodiscard]] QString message() const;
    // False while the folder is being moved or read, and without an app.
    [[nodiscard]] bool canChoose() const;
    [[nodiscard]] bool showForget() const;
    [[nodiscard]] bool canForget() const;
    [[nodiscard]] static QString folderFooter();
    [[nodiscard]] QString quality() const;
    [[nodiscard]] QString inQueue() const;
    [[nodiscard]] QString onDisk() const;
    [[nodiscard]] static QString downloadsFooter();
    [[nodiscard]] QVariantList qualities() const;
    [[nodiscard]] QStringList journal() const { return lines; }
    [[nodiscard]] static QString journalFooter();
    // Empty until a first report has been read, which happens when an app is set.
    [[nodiscard]] QString verdict() const { return report ? report->sentence() : QString(); }
    [[nodiscard]] QStringList facts() const { return report ? report->facts() : QStringList(); }
    [[nodiscard]] static QString cardFooter();
    [[nodiscard]] bool hasScan() const;
    [[nodiscard]] QString lessons() const;
    [[nodiscard]] QString courses() const;
    [[nodiscard]] QString size() const;
    [[nodiscard]] QString catalogue() const;
    [[nodiscard]] static QString version();
    [[nodiscard]] static QString about();
    [[nodiscard]] QString copied() const;

    Q_INVOKABLE void forget();
    Q_INVOKABLE void rescan();
    Q_INVOKABLE void refreshJournal();
    Q_INVOKABLE void clearJournal();
    Q_INVOKABLE void startCardNow();
    Q_INVOKABLE void copyLogs();
    // The quality order: one label moved, and the default order back.
    Q_INVOKABLE void moveQuality(int from, int to);
    Q_INVOKABLE void resetQuality();
    // The report "Copy logs" puts on the clipboard, with the card's facts as read.
    [[nodiscard]] DebugReport debugReport(const QStringList& journalLines, const LiveActivityReport& activity) const;

signals:
    void appChanged();
    void pickingChanged();
    // Stands for a change of root, message, reading or moving in the store.
    void folderChanged();
    // Covers the quality order as well as the queue, and the arrival of another download manager.
    void downloadsChanged();
    void journalChanged();
    void reportChanged();
    void scanChanged();
    void copiedChanged();

private:
    // The card host is asked off the window's thread (a stopped host must not freeze the window);
    // `then` runs on it with the report; with `newestOnly`, a read that a later one overtook is dropped.
    void readCard(std::function<void(const LiveActivityReport&)> then, bool newestOnly = true);
    [[nodiscard]] qint64 queued() const;
    void refreshCard();
    Latest cardReads;
    QPointer<OrvelleLocalApp> shell;
    bool isPicking = false;
    QStringList lines;
    std::optional<LiveActivityReport> report;
    std::optional<qsizetype> copiedLines;
    QList<QMetaObject::Connection> follows;
};

} // namespace orvelle
