/*
 * Lists a tree depth first, handing sub-folders to `descend` and everything else to `visit`. One
 * Entry is shared by the whole recursion and rewritten for each item, so a callback must copy what
 * it wants to keep. Each level reads its folder completely and sorts it before the first callback,
 * which lets folderHas search the list.
 */
#include "DirectoryWalker.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace orvelle {

namespace {

// Deep enough for any real library; guards against pathological trees blowing the stack.
constexpr int maximumDepth = 256;

} // namespace

QString DirectoryWalker::Entry::path() const
{
    return folder + QLatin1Char('/') + rel.back();
}

bool DirectoryWalker::Entry::folderHas(const QString& sibling) const
{
    if (!folderNames)
        return false;
    // Binary search: it relies on walkFolder having sorted the names with the same `<`.
    const auto it = std::lower_bound(folderNames->begin(), folderNames->end(), sibling,
                                     [](const Listed& l, const QString& name) { return l.name < name; });
    return it != folderNames->end() && it->name == sibling;
}

namespace {

std::optional<DirectoryWalker::FileInfo> statAt(int dirFd, const char* name)
{
    struct stat st
    {
    };
    if (fstatat(dirFd, name, &st, 0) != 0)
        return std::nullopt;
    DirectoryWalker::FileInfo result;
    result.isRegular = S_ISREG(st.st_mode);
    result.size = qint64(st.st_size);
    result.modifiedMs = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1'000'000;
    return result;
}

} // namespace

std::optional<DirectoryWalker::FileInfo> DirectoryWalker::infoAt(int folder, const char* name)
{
    return statAt(folder, name);
}

int DirectoryWalker::openFolder(const QByteArray& nativePath)
{
    return open(nativePath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

void DirectoryWalker::closeFolder(int folder)
{
    if (folder >= 0)
        close(folder);
}

void DirectoryWalker::walkFolder(int fd, Entry& entry, const QString& folderPath, const std::function<bool(const Entry&)>& descend,
                                 const std::function<void(const Entry&)>& visit, int depth)
{
    // From here the stream owns the descriptor and closedir closes it; only when fdopendir fails
    // is it still ours to close.
    DIR* dir = fdopendir(fd);
    if (!dir) {
        close(fd);
        return;
    }
    std::string native;
    std::vector<Listed> listed;
    while (dirent* d = readdir(dir)) {
        const char* n = d->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
            continue;
        const std::size_t length = std::strlen(n);
        // The offset is kept, not a pointer, because appending may move the buffer. Names "a" and
        // "bc" get offsets 0 and 2, the terminating zeros included.
        listed.push_back({QString::fromUtf8(n, qsizetype(length)), qsizetype(native.size()), d->d_type});
        native.append(n, length + 1);
    }
    std::sort(listed.begin(), listed.end(), [](const Listed& a, const Listed& b) { return a.name < b.name; });

    const int dfd = dirfd(dir);
    entry.folder = folderPath;
    for (const Listed& item : listed) {
        const char* nativeName = native.data() + item.offset;
        unsigned char type = item.type;
        // Some file systems don't report the type while listing. The link itself is examined, so a
        // link to a folder stays a link and goes to `visit`.
        if (type == DT_UNKNOWN) {
            struct stat st
            {
            };
            if (fstatat(dfd, nativeName, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISLNK(st.st_mode) ? DT_LNK : DT_REG;
        }
        entry.rel.append(item.name);
        entry.native = nativeName;
        // Set again for each item: after a recursion this and the native name still refer to the
        // child's lists, which are gone.
        entry.folderNames = &listed;
        if (type == DT_DIR) {
            // The root is depth 0. At depth 256 files are still visited, but `descend` is no
            // longer asked.
            if (depth < maximumDepth && descend(entry)) {
                // O_NOFOLLOW refuses a name that became a link after it was listed.
                const int child = openat(dfd, nativeName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                if (child >= 0)
                    walkFolder(child, entry, folderPath + QLatin1Char('/') + item.name, descend, visit, depth + 1);
                // The child call overwrote the folder; the following siblings need this one.
                entry.folder = folderPath;
            }
        } else {
            visit(entry);
        }
        entry.rel.removeLast();
    }
    closedir(dir);
}

void DirectoryWalker::walk(const QString& root, const std::function<bool(const Entry&)>& descend,
                           const std::function<void(const Entry&)>& visit)
{
    const int fd = open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    Entry entry;
    QString folder = root;
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    // Paths are built as folder, slash, name, so the root "/" is passed as an empty string: "etc"
    // gives "/etc", not "//etc".
    walkFolder(fd, entry, folder == QLatin1String("/") ? QString() : folder, descend, visit, 0);
}

} // namespace orvelle
