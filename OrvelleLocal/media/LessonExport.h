#pragma once

#include "LessonExportPlan.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>

namespace orvelle {

class ShareSheet;

// Shares lessons, converting transport streams to MP4 first when asked: one lesson after another on
// a background thread, with progress for a banner and a stop action. Every MP4 of a run that
// stops or fails is deleted, and the shared copies are deleted once the share sheet closes.
class LessonExport : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool working READ working NOTIFY workChanged)
    Q_PROPERTY(QString workTitle READ workTitle NOTIFY workChanged)
    Q_PROPERTY(QString workStage READ workStage NOTIFY workChanged)
    Q_PROPERTY(double workFraction READ workFraction NOTIFY workChanged)
    Q_PROPERTY(QString failure READ failureText NOTIFY failureChanged)
public:
    struct Work
    {
        QString title;
        QString stage;
        double fraction = 0;
        friend bool operator==(const Work&, const Work&) = default;
    };
    // The stop flag of one run, shared by the stop action (main thread) and the run.
    class Flag
    {
    public:
        void raise()
        {
            std::lock_guard guard(lock);
            isRaised = true;
        }
        [[nodiscard]] bool raised() const
        {
            std::lock_guard guard(lock);
            return isRaised;
        }

    private:
        mutable std::mutex lock;
        bool isRaised = false;
    };

    // `exports` is the folder the MP4s are made in.
    LessonExport(ShareSheet& sheet, QString exports, QObject* parent = nullptr);
    // MP4s a run left behind when its process ended (the share sheet never closed): whatever in
    // `exports` is older than a day goes. Called when the app starts.
    static constexpr std::chrono::hours staleAfter{24};
    static void pruneStale(const QString& exports, const QDateTime& now);

    void share(const QList<Lesson>& lessons, bool converting);
    Q_INVOKABLE void stop();
    // The screen showed the failure and the user dismissed it.
    Q_INVOKABLE void clearFailure();

    [[nodiscard]] const std::optional<Work>& work() const { return current; }
    [[nodiscard]] const std::optional<QString>& failure() const { return lastFailure; }
    [[nodiscard]] bool working() const { return current.has_value(); }
    [[nodiscard]] QString workTitle() const { return current ? current->title : QString(); }
    [[nodiscard]] QString workStage() const { return current ? current->stage : QString(); }
    [[nodiscard]] double workFraction() const { return current ? current->fraction : 0; }
    [[nodiscard]] QString failureText() const { return lastFailure.value_or(QString()); }
    [[nodiscard]] static QString defaultExportsFolder();

signals:
    void workChanged();
    void failureChanged();
    // The run ended: shared, stopped or failed (for callers that wait on it).
    void finished();

private:
    void setWork(std::optional<Work> work);
    void setFailure(const QString& text);
    void raise(const QStringList& files, const QStringList& temporary);
    static void discard(const QStringList& files);

    ShareSheet& sheet;
    QString exports;
    std::optional<Work> current;
    std::optional<QString> lastFailure;
    std::shared_ptr<Flag> cancelFlag = std::make_shared<Flag>();
};

} // namespace orvelle
