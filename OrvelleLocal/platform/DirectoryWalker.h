#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace orvelle {

// Depth-first walk of a folder tree with POSIX calls: names are listed once per folder and files
// are never stat'ed by the walk (a reader asks infoAt for those it wants), which keeps a scan of
// tens of thousands of files close to the cost of `find`. Entries of a folder come in byte order
// of their names, so walks repeat. Symbolic links to files are followed; links to folders are not
// descended into (no cycles). Unreadable folders are skipped silently.
class DirectoryWalker
{
public:
    struct FileInfo
    {
        bool isRegular = false;
        qint64 size = 0;
        qint64 modifiedMs = 0;
    };

    struct Listed
    {
        QString name;
        qsizetype offset; // of the native name in the folder's name buffer
        unsigned char type;
    };

    class Entry
    {
    public:
        // Path components below the root, this entry's name last.
        [[nodiscard]] const QStringList& relative() const { return rel; }
        [[nodiscard]] const QString& name() const { return rel.back(); }
        [[nodiscard]] QString path() const;
        [[nodiscard]] QString folderPath() const { return folder; }
        // Whether the entry's own folder lists `sibling` (an existence test without a system call).
        [[nodiscard]] bool folderHas(const QString& sibling) const;
        // The name as the file system holds it; valid during the visit.
        [[nodiscard]] const char* nativeName() const { return native; }

    private:
        friend class DirectoryWalker;
        const char* native = nullptr;
        QStringList rel;
        QString folder;
        const std::vector<Listed>* folderNames = nullptr;
    };

    // Properties of `name` in a folder opened with openFolder, following symbolic links; absent
    // when it cannot be read (vanished, permission). One name to look up, where a full path costs
    // one look-up per component.
    [[nodiscard]] static std::optional<FileInfo> infoAt(int folder, const char* name);
    // -1 when the folder cannot be opened.
    [[nodiscard]] static int openFolder(const QByteArray& nativePath);
    static void closeFolder(int folder);

    // `descend` decides for every sub-folder whether to walk it; `visit` gets every non-folder entry.
    static void walk(const QString& root, const std::function<bool(const Entry&)>& descend, const std::function<void(const Entry&)>& visit);

private:
    static void walkFolder(int fd, Entry& entry, const QString& folderPath, const std::function<bool(const Entry&)>& descend,
                           const std::function<void(const Entry&)>& visit, int depth);
};

} // namespace orvelle
