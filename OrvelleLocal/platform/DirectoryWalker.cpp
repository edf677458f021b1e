#include "DirectoryWalker.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvelle {

namespace {

struct Listed
{
    QByteArray name;
    unsigned char type;
};

// Deep enough for any real library; guards against pathological trees blowing the stack.
constexpr int maximumDepth = 256;

} // namespace

QString DirectoryWalker::Entry::path() const
{
    return folder + QLatin1Char('/') + rel.back();
}

bool DirectoryWalker::Entry::folderHas(const QString& sibling) const
{
    return folderNames && std::binary_search(folderNames->begin(), folderNames->end(), sibling);
}

std::optional<DirectoryWalker::FileInfo> DirectoryWalker::Entry::info() const
{
    struct stat st{};
    if (fstatat(dirFd, nativeName.constData(), &st, 0) != 0)
        return std::nullopt;
    FileInfo result;
    result.isRegular = S_ISREG(st.st_mode);
    result.size = qint64(st.st_size);
    result.modifiedMs = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1'000'000;
    return result;
}

void DirectoryWalker::walkFolder(int fd, Entry& entry, const QString& folderPath,
                                 const std::function<bool(const Entry&)>& descend,
                                 const std::function<void(const Entry&)>& visit, int depth)
{
    DIR* dir = fdopendir(fd);
    if (!dir) {
        close(fd);
        return;
    }
    std::vector<Listed> listed;
    while (dirent* d = readdir(dir)) {
        const char* n = d->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
            continue;
        listed.push_back({QByteArray(n), d->d_type});
    }
    std::sort(listed.begin(), listed.end(), [](const Listed& a, const Listed& b) { return a.name < b.name; });

    std::vector<QString> names;
    names.reserve(listed.size());
    for (const auto& l : listed)
        names.push_back(QFile::decodeName(l.name));
    std::vector<QString> sortedNames = names;
    std::sort(sortedNames.begin(), sortedNames.end());

    const int dfd = dirfd(dir);
    for (std::size_t i = 0; i < listed.size(); ++i) {
        unsigned char type = listed[i].type;
        if (type == DT_UNKNOWN) {
            struct stat st{};
            if (fstatat(dfd, listed[i].name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISLNK(st.st_mode) ? DT_LNK : DT_REG;
        }
        entry.rel.append(names[i]);
        entry.dirFd = dfd;
        entry.nativeName = listed[i].name;
        entry.folder = folderPath;
        entry.folderNames = &sortedNames;
        if (type == DT_DIR) {
            if (depth < maximumDepth && descend(entry)) {
                const int child = openat(dfd, listed[i].name.constData(),
                                         O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                if (child >= 0)
                    walkFolder(child, entry, folderPath + QLatin1Char('/') + names[i], descend, visit,
                               depth + 1);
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
    walkFolder(fd, entry, folder == QLatin1String("/") ? QString() : folder, descend, visit, 0);
}

} // namespace orvelle
