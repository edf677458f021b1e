#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <stop_token>

namespace orvelle {

// Moves the lessons of an old library folder into a new one, in the same relative places. Nothing
// in the new folder is ever overwritten or deleted: a same-size file there is taken to be the same
// lesson (the old copy goes), anything else different keeps the old file where it is.
struct LibraryMigration
{
    struct Move
    {
        QString source;
        QString destination;
        qint64 bytes = 0;
        friend bool operator==(const Move&, const Move&) = default;
    };
    struct Progress
    {
        qint64 done = 0;
        qint64 total = 0;
        qint64 bytes = 0;
        bool waiting = false;
        friend bool operator==(const Progress&, const Progress&) = default;
        [[nodiscard]] QString label() const;
    };
    struct Report
    {
        qint64 moved = 0;
        qint64 merged = 0;
        qint64 bytes = 0;
        QStringList kept;
        QStringList failed;
        bool stopped = false; // ended early by a stop request, after the file in hand
        friend bool operator==(const Report&, const Report&) = default;
        [[nodiscard]] QString note() const;
    };
    // Moves one file; false leaves the source whole and nothing at the destination.
    using FileMover = std::function<bool(const QString& source, const QString& destination)>;

    static const QSet<QString>& carried();
    static const QSet<QString>& looseFiles();

    [[nodiscard]] static bool canMove(const QString& from, const QString& to);
    [[nodiscard]] static QList<Move> plan(const QString& from, const QString& to);
    // How many lessons a move from `from` to `to` would carry (0 when it cannot move), counted as
    // the library counts them, so that the question and the banner agree with it.
    [[nodiscard]] static qint64 lessonsToCarry(const QString& from, const QString& to);
    // Whether a file the move carries is one the library lists as a lesson (any playable kind).
    [[nodiscard]] static bool isLesson(const QString& path);
    // Blocking; run it off the main thread. `onProgress` is called on the calling thread. A stop
    // request ends it after the file in hand; running it again later carries the rest.
    static Report run(const QString& from, const QString& to, const std::function<void(const Progress&)>& onProgress,
                      const FileMover& mover = moveFile, std::stop_token stop = {});
    static void pruneEmptyFolders(const QString& root);
    // A rename, or across file systems a copy that is flushed before the source is deleted.
    static bool moveFile(const QString& source, const QString& destination);
};

} // namespace orvelle
