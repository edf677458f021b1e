#pragma once

#include <QString>

#include <mutex>
#include <optional>

namespace orvelle {

// The identity of one lesson part in the transfer service: its transfer's description, so a part
// is recognised even by a process started after the one that asked for it.
struct BackgroundSegment
{
    QString uuid;
    QString jobFolder;
    qint64 index = 0;

    friend bool operator==(const BackgroundSegment&, const BackgroundSegment&) = default;

    // Compact JSON, keys in field order.
    [[nodiscard]] QString encoded() const;
    [[nodiscard]] static std::optional<BackgroundSegment> decode(const QString& text);
    // Where the part lands: the job folder / the index in five digits + ".ts".
    [[nodiscard]] QString partPath() const;
    // Whether the lesson's joined file already holds the part (parts that come in order never
    // land as files).
    [[nodiscard]] bool joined() const;
    // Held while a part is placed in a job folder and while a job folder is cleared or removed,
    // so a part never lands in a folder half cleared or brings a removed one back.
    static std::mutex& jobFolderLock();
    // The job folder's note of the rendition (quality id) its parts belong to.
    [[nodiscard]] static QString renditionNote(const QString& jobFolder) { return jobFolder + QStringLiteral("/rendition"); }
};

} // namespace orvelle
