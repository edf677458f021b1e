#pragma once

#include "platform/Renderers.h"
#include "platform/Scheduler.h"
#include "PlaybackSession.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace orvelle {

class LessonServer;

// Where the lesson plays: this computer, or a TV or media player on the network. Casting hands the
// session to a renderer at the second the lesson is at, with the lesson server serving the cast's
// files on the interface that reaches it; coming back (chosen, or because the renderer went away,
// refused the lesson or could not reach this computer) hands it back at the renderer's second.
class CastControl : public QObject
{
    Q_OBJECT
public:
    struct Parts
    {
        PlaybackSession& session;
        RendererDirectory& directory;
        LessonServer& server;
        Scheduler& scheduler;
        // This computer's player and its items.
        MediaPlayer& local;
        PlaybackSession::ItemFor localItems;
        // The course a lesson belongs to, and a poster image file for it (empty: none).
        std::function<QString(const Lesson&)> courseOf;
        std::function<QString(const Lesson&)> posterOf;
        // Makes an MP4 copy of a transport stream, off the window's thread; calls back on it with
        // the copy's path or an empty one.
        std::function<void(const QString& ts, std::function<void(const QString& mp4)>)> copyToMp4;
    };
    // How long the list says it is looking before it says nobody answered.
    static constexpr std::chrono::milliseconds answerWait{5000};

    enum class Looking
    {
        Idle,
        Searching,
        Answered,
        Silent
    };
    enum class Fit
    {
        AsItIs,
        NeedsMp4,
        Neither
    };
    // Whether a renderer that plays `sink` plays `file` as it is, once repackaged as MP4, or not at all.
    [[nodiscard]] static Fit fit(const QString& file, const QStringList& sink);

    explicit CastControl(Parts parts, QObject* parent = nullptr);
    ~CastControl() override;

    // The output menu opens: renderers are looked for (again).
    void search();
    [[nodiscard]] Looking looking() const;
    [[nodiscard]] QList<Renderer> renderers() const { return parts.directory.renderers(); }

    void castTo(const QString& id);
    // "This computer": the lesson comes back at the renderer's second.
    void backToComputer();
    // The renderer's MP4 copy of the lesson, offered when it cannot play the transport stream.
    void makeCopy();
    void dismissNotice();

    // A renderer plays the lesson, or is being asked to.
    [[nodiscard]] bool casting() const { return cast != nullptr; }
    [[nodiscard]] bool connecting() const { return cast && !handedOver; }
    [[nodiscard]] QString castId() const { return cast ? cast->renderer().id : QString(); }
    [[nodiscard]] QString castName() const { return cast ? cast->renderer().name : QString(); }
    // The renderer's speeds besides 1 (none: the speed stays at 1 while casting).
    [[nodiscard]] QList<double> castRates() const { return cast ? cast->rates() : QList<double>(); }
    // One sentence on what happened to the last cast, or what it needs; empty when all is well.
    [[nodiscard]] QString notice() const { return note; }
    // The MP4 copy is offered, or being made.
    [[nodiscard]] bool copyOffered() const { return offered; }
    [[nodiscard]] bool copying() const { return makingCopy; }

    [[nodiscard]] static QString playingOnText(const QString& name);
    [[nodiscard]] static QString goneText(const QString& name);
    [[nodiscard]] static QString refusedText(const QString& name);
    [[nodiscard]] static QString unreachableText(const QString& name);
    [[nodiscard]] static QString neitherText(const QString& name);
    [[nodiscard]] static QString needsMp4Text(const QString& name);
    [[nodiscard]] static QString copyFailedText();

signals:
    void changed();

private:
    void handOver();
    QUrl castItem(const Lesson& lesson, double start);
    void fallBack(const QString& sentence);
    void endCast();
    void setNote(const QString& sentence);

    Parts parts;
    std::unique_ptr<CastPlayer> cast;
    bool handedOver = false;
    bool offered = false;
    bool makingCopy = false;
    // MP4 copies made for this cast, by transport stream.
    QHash<QString, QString> copies;
    QString note;
    std::optional<Scheduler::TaskId> answerTimer;
    bool searched = false;
    bool waited = false;
    quint64 generation = 0;
};

} // namespace orvelle
