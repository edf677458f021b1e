#include "FileTrace.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace orvelle::crash {

namespace {

constexpr qint64 pageSize = 4096;
constexpr std::size_t noFolder = 99; // a call with no folder argument: its paths are absolute

QByteArray cleanPath(const QByteArray& path)
{
    return QFile::encodeName(QDir::cleanPath(QFile::decodeName(path)));
}

bool hasFlag(const QByteArray& flags, const char* flag)
{
    return flags.split('|').contains(QByteArray(flag));
}

qint64 descriptorNumber(const QByteArray& token)
{
    const qsizetype end = token.indexOf('<');
    return printedNumber(end < 0 ? token : token.left(end));
}

// A call's top-level arguments: commas inside strings, brackets and path decorations stay.
std::vector<QByteArray> splitArguments(const QByteArray& text, qsizetype& end)
{
    std::vector<QByteArray> args;
    int depth = 0;
    bool quoted = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            quoted = c != '"';
            continue;
        }
        if (c == '"') {
            quoted = true;
        } else if (c == '(' || c == '[' || c == '{' || c == '<') {
            ++depth;
        } else if ((c == ']' || c == '}' || c == '>') && depth > 0) {
            --depth;
        } else if (c == ')') {
            if (depth == 0) {
                if (i > start || !args.empty())
                    args.push_back(text.mid(start, i - start).trimmed());
                end = i;
                return args;
            }
            --depth;
        } else if (c == ',' && depth == 0) {
            args.push_back(text.mid(start, i - start).trimmed());
            start = i + 1;
        }
    }
    end = -1;
    return args;
}

std::optional<Call> parseCall(const QByteArray& text)
{
    const qsizetype open = text.indexOf('(');
    if (open < 1)
        return std::nullopt;
    Call call;
    call.name = text.left(open);
    qsizetype close = -1;
    const QByteArray inner = text.mid(open + 1);
    call.args = splitArguments(inner, close);
    if (close < 0)
        return std::nullopt;
    const qsizetype equals = inner.indexOf("= ", close);
    if (equals < 0)
        return std::nullopt;
    QByteArray result = inner.mid(equals + 2).trimmed();
    if (const qsizetype decoration = result.indexOf('<'); decoration >= 0) {
        call.resultPath = decoratedPath(result.mid(decoration));
        result.truncate(decoration);
    }
    call.result = printedNumber(result.split(' ').first());
    return call;
}

} // namespace

qint64 printedNumber(const QByteArray& token)
{
    bool ok = false;
    const QByteArray t = token.trimmed();
    const qint64 n = t.startsWith("0x") ? t.mid(2).toLongLong(&ok, 16) : t.toLongLong(&ok);
    return ok ? n : -1;
}

QByteArray printedString(const QByteArray& token, bool* complete)
{
    const qsizetype first = token.indexOf('"');
    const qsizetype last = token.lastIndexOf('"');
    if (complete)
        *complete = first >= 0 && last > first && !token.mid(last + 1).startsWith("...");
    if (first < 0 || last <= first)
        return {};
    const QByteArray hex = token.mid(first + 1, last - first - 1);
    if (!hex.contains("\\x"))
        return hex; // strace prints short plain strings as they are now and then
    return QByteArray::fromHex(QByteArray(hex).replace("\\x", ""));
}

QByteArray decoratedPath(const QByteArray& token)
{
    const qsizetype first = token.indexOf('<');
    const qsizetype last = token.indexOf('>', first);
    if (first < 0 || last < first)
        return {};
    const QByteArray inner = token.mid(first + 1, last - first - 1);
    return inner.contains("\\x") ? QByteArray::fromHex(QByteArray(inner).replace("\\x", "")) : inner;
}

std::vector<Call> readTrace(const QString& path)
{
    std::vector<Call> calls;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return calls;
    std::map<QByteArray, QByteArray> pending; // by thread
    static const QByteArray unfinished = " <unfinished ...>";
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        line.chop(line.endsWith('\n') ? 1 : 0);
        const qsizetype space = line.indexOf(' ');
        if (space < 1)
            continue;
        const QByteArray thread = line.left(space);
        QByteArray rest = line.mid(space + 1).trimmed();
        if (rest.startsWith("+++") || rest.startsWith("---"))
            continue;
        if (rest.endsWith(unfinished)) {
            pending[thread] = rest.chopped(unfinished.size());
            continue;
        }
        if (rest.startsWith("<... ")) {
            const qsizetype resumed = rest.indexOf("resumed>");
            const auto before = pending.find(thread);
            if (resumed < 0 || before == pending.end())
                continue;
            rest = before->second + rest.mid(resumed + 8);
            pending.erase(before);
        }
        if (auto call = parseCall(rest))
            calls.push_back(std::move(*call));
    }
    return calls;
}

FileModel::FileModel(QStringList roots) : roots(std::move(roots)) {}

int FileModel::make(Node::Kind kind)
{
    inodes.push_back(Inode{kind, {}, {}, {}, {}});
    return int(inodes.size() - 1);
}

void FileModel::load()
{
    for (const QString& root : roots) {
        const int top = make(Node::Kind::Folder);
        rootInodes.push_back(top);
        QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        std::vector<QString> found;
        while (it.hasNext())
            found.push_back(it.next());
        std::sort(found.begin(), found.end()); // folders before what they hold
        for (const QString& path : found) {
            const QFileInfo info(path);
            const auto parent = parentOf(QFile::encodeName(path));
            if (!parent)
                continue;
            int id = -1;
            if (info.isSymLink()) {
                id = make(Node::Kind::Link);
                inodes[id].data = inodes[id].flushed = QFile::encodeName(info.symLinkTarget());
            } else if (info.isDir()) {
                id = make(Node::Kind::Folder);
            } else {
                id = make(Node::Kind::File);
                QFile f(path);
                if (f.open(QIODevice::ReadOnly))
                    inodes[id].data = inodes[id].flushed = f.readAll();
            }
            inodes[parent->first].entries[parent->second] = id;
            inodes[parent->first].flushedEntries[parent->second] = id;
        }
    }
}

bool FileModel::inRoots(const QByteArray& absolute) const
{
    for (const QString& root : roots) {
        const QByteArray r = QFile::encodeName(root);
        if (absolute == r || absolute.startsWith(r + '/'))
            return true;
    }
    return false;
}

std::optional<std::pair<int, QByteArray>> FileModel::parentOf(const QByteArray& absolute) const
{
    for (int i = 0; i < int(roots.size()); ++i) {
        const QByteArray r = QFile::encodeName(roots[i]);
        if (!absolute.startsWith(r + '/'))
            continue;
        const QList<QByteArray> parts = absolute.mid(r.size() + 1).split('/');
        int folder = rootInodes[std::size_t(i)];
        for (qsizetype p = 0; p + 1 < parts.size(); ++p) {
            const auto& entries = inodes[std::size_t(folder)].entries;
            const auto next = entries.find(parts[p]);
            if (next == entries.end() || inodes[std::size_t(next->second)].kind != Node::Kind::Folder)
                return std::nullopt;
            folder = next->second;
        }
        return std::pair{folder, parts.last()};
    }
    return std::nullopt;
}

std::optional<int> FileModel::lookup(const QByteArray& absolute) const
{
    for (int i = 0; i < int(roots.size()); ++i) {
        if (absolute == QFile::encodeName(roots[i]))
            return rootInodes[std::size_t(i)];
    }
    const auto parent = parentOf(absolute);
    if (!parent)
        return std::nullopt;
    const auto& entries = inodes[std::size_t(parent->first)].entries;
    const auto it = entries.find(parent->second);
    return it == entries.end() ? std::nullopt : std::optional<int>(it->second);
}

QByteArray FileModel::resolve(const Call& call, std::size_t dirArg, std::size_t pathArg) const
{
    if (pathArg >= call.args.size())
        return {};
    const QByteArray path = printedString(call.args[pathArg]);
    if (path.startsWith('/'))
        return cleanPath(path);
    const QByteArray dir = dirArg < call.args.size() ? decoratedPath(call.args[dirArg]) : QByteArray();
    return dir.isEmpty() ? QByteArray() : cleanPath(dir + '/' + path);
}

std::shared_ptr<FileModel::Open> FileModel::descriptor(const QByteArray& token) const
{
    const auto it = fds.find(int(descriptorNumber(token)));
    return it == fds.end() ? nullptr : it->second;
}

void FileModel::write(int inode, qint64 at, const QByteArray& bytes)
{
    QByteArray& data = inodes[std::size_t(inode)].data;
    if (data.size() < at + bytes.size())
        data.resize(at + bytes.size(), '\0');
    std::copy(bytes.begin(), bytes.end(), data.begin() + at);
}

bool FileModel::apply(const Call& call, QString* why)
{
    lastWrite.reset();
    const QByteArray& name = call.name;
    auto fail = [&](const QString& text) {
        if (why)
            *why = QString::fromLatin1(name) + QStringLiteral(": ") + text;
        return false;
    };
    auto remove = [&](const QByteArray& path) {
        if (const auto parent = parentOf(path))
            inodes[std::size_t(parent->first)].entries.erase(parent->second);
    };
    auto place = [&](const QByteArray& path, int id) {
        const auto parent = parentOf(path);
        if (!parent)
            return false;
        inodes[std::size_t(parent->first)].entries[parent->second] = id;
        return true;
    };

    if (name == "open" || name == "openat" || name == "creat") {
        if (call.result < 0)
            return true;
        const std::size_t pathArg = name == "openat" ? 1 : 0;
        const QByteArray flags = name == "creat" ? QByteArray("O_WRONLY|O_CREAT|O_TRUNC")
                                                 : (call.args.size() > pathArg + 1 ? call.args[pathArg + 1] : QByteArray());
        const bool anonymous = hasFlag(flags, "O_TMPFILE"); // a file with no name until it is linked
        const QByteArray path = call.resultPath.isEmpty() || anonymous ? resolve(call, 0, pathArg) : cleanPath(call.resultPath);
        fds.erase(int(call.result));
        if (!inRoots(path))
            return true;
        if (anonymous) {
            fds[int(call.result)] = std::make_shared<Open>(Open{make(Node::Kind::File), 0, false});
            return true;
        }
        auto id = lookup(path);
        if (!id) {
            if (!hasFlag(flags, "O_CREAT"))
                return fail(QStringLiteral("%1 opened but never made").arg(QString::fromUtf8(path)));
            id = make(Node::Kind::File);
            if (!place(path, *id))
                return fail(QStringLiteral("no folder for %1").arg(QString::fromUtf8(path)));
        }
        if (hasFlag(flags, "O_TRUNC") && inodes[std::size_t(*id)].kind == Node::Kind::File)
            inodes[std::size_t(*id)].data.clear();
        fds[int(call.result)] = std::make_shared<Open>(Open{*id, 0, hasFlag(flags, "O_APPEND")});
        return true;
    }
    if (name == "close") {
        fds.erase(int(descriptorNumber(call.args.at(0))));
        return true;
    }
    if (name == "dup" || name == "dup2" || name == "dup3" ||
        (name == "fcntl" && call.args.size() > 1 && call.args[1].startsWith("F_DUPFD"))) {
        if (call.result < 0)
            return true;
        if (const auto open = descriptor(call.args.at(0)))
            fds[int(call.result)] = open;
        else
            fds.erase(int(call.result));
        return true;
    }
    if (name == "lseek") {
        if (const auto open = descriptor(call.args.at(0)); open && call.result >= 0)
            open->position = call.result;
        return true;
    }
    if (name == "read" || name == "readv") {
        if (const auto open = descriptor(call.args.at(0)); open && call.result > 0)
            open->position += call.result;
        return true;
    }
    if (name == "write" || name == "pwrite64" || name == "writev" || name == "pwritev" || name == "pwritev2" || name == "copy_file_range" ||
        name == "sendfile") {
        const bool copy = name == "copy_file_range" || name == "sendfile";
        const auto open = descriptor(call.args.at(copy && name == "copy_file_range" ? 2 : 0));
        if (!open || call.result <= 0)
            return true;
        Inode& target = inodes[std::size_t(open->inode)];
        if (target.kind != Node::Kind::File)
            return true;
        QByteArray bytes;
        qint64 at = open->append ? target.data.size() : open->position;
        bool positioned = false; // at an offset of its own: the descriptor's position stays
        if (copy) {
            const bool range = name == "copy_file_range";
            const auto source = descriptor(call.args.at(range ? 0 : 1));
            if (!source)
                return fail(QStringLiteral("a copy from a file the model does not know"));
            const QByteArray fromToken = call.args.at(range ? 1 : 2);
            const qint64 from = fromToken == "NULL" ? source->position : printedNumber(fromToken.mid(1).chopped(1));
            if (fromToken == "NULL")
                source->position += call.result;
            bytes = inodes[std::size_t(source->inode)].data.mid(from, call.result);
            if (range && call.args.at(3) != "NULL") {
                at = printedNumber(call.args.at(3).mid(1).chopped(1));
                positioned = true;
            }
        } else if (name == "writev" || name == "pwritev" || name == "pwritev2") {
            const QByteArray& list = call.args.at(1);
            for (qsizetype i = list.indexOf("iov_base="); i >= 0; i = list.indexOf("iov_base=", i + 1)) {
                bool complete = false;
                const qsizetype end = list.indexOf(", iov_len=", i);
                bytes += printedString(list.mid(i + 9, end - i - 9), &complete);
                if (!complete)
                    return fail(QStringLiteral("a write printed in part (raise strace's -s)"));
            }
            if (name != "writev") {
                at = printedNumber(call.args.at(3));
                positioned = true;
            }
        } else {
            bool complete = false;
            bytes = printedString(call.args.at(1), &complete);
            if (!complete)
                return fail(QStringLiteral("a write printed in part (raise strace's -s)"));
            if (name == "pwrite64") {
                at = printedNumber(call.args.at(3));
                positioned = true;
            }
        }
        bytes.truncate(call.result);
        write(open->inode, at, bytes);
        lastWrite = Written{open->inode, at, bytes.size()};
        if (!positioned)
            open->position = at + bytes.size();
        return true;
    }
    if (name == "ftruncate" || name == "truncate" || name == "fallocate") {
        if (call.result < 0)
            return true;
        std::optional<int> id;
        if (name == "truncate") {
            const QByteArray path = resolve(call, noFolder, 0);
            id = inRoots(path) ? lookup(path) : std::nullopt;
        } else if (const auto open = descriptor(call.args.at(0))) {
            id = open->inode;
        }
        if (!id)
            return true;
        QByteArray& data = inodes[std::size_t(*id)].data;
        if (name == "fallocate") {
            if (call.args.at(1) == "0")
                data.resize(std::max(data.size(), qsizetype(printedNumber(call.args.at(2)) + printedNumber(call.args.at(3)))), '\0');
        } else {
            data.resize(qsizetype(printedNumber(call.args.at(1))), '\0');
        }
        return true;
    }
    if (name == "mkdir" || name == "mkdirat") {
        if (call.result < 0)
            return true;
        const QByteArray path = name == "mkdir" ? resolve(call, noFolder, 0) : resolve(call, 0, 1);
        if (!inRoots(path))
            return true;
        if (!place(path, make(Node::Kind::Folder)))
            return fail(QStringLiteral("no folder for %1").arg(QString::fromUtf8(path)));
        return true;
    }
    if (name == "unlink" || name == "unlinkat" || name == "rmdir") {
        if (call.result < 0)
            return true;
        const QByteArray path = name == "unlinkat" ? resolve(call, 0, 1) : resolve(call, noFolder, 0);
        if (inRoots(path))
            remove(path);
        return true;
    }
    if (name == "symlink" || name == "symlinkat") {
        if (call.result < 0)
            return true;
        const QByteArray path = name == "symlink" ? resolve(call, noFolder, 1) : resolve(call, 1, 2);
        if (!inRoots(path))
            return true;
        const int id = make(Node::Kind::Link);
        inodes[std::size_t(id)].data = printedString(call.args.at(0));
        if (!place(path, id))
            return fail(QStringLiteral("no folder for %1").arg(QString::fromUtf8(path)));
        return true;
    }
    if (name == "rename" || name == "renameat" || name == "renameat2" || name == "link" || name == "linkat") {
        if (call.result < 0)
            return true;
        const bool at = name.endsWith("at") || name == "renameat2";
        const QByteArray from = at ? resolve(call, 0, 1) : resolve(call, noFolder, 0);
        const QByteArray to = at ? resolve(call, 2, 3) : resolve(call, noFolder, 1);
        const bool link = name.startsWith("link");
        if (link) {
            // A file made without a name (O_TMPFILE) gets one through its descriptor.
            std::shared_ptr<Open> open;
            if (from.startsWith("/proc/self/fd/"))
                open = descriptor(from.mid(14));
            else if (at && printedString(call.args.at(1)).isEmpty())
                open = descriptor(call.args.at(0));
            if (open) {
                if (inRoots(to) && !place(to, open->inode))
                    return fail(QStringLiteral("no folder for %1").arg(QString::fromUtf8(to)));
                return true;
            }
        }
        if (!inRoots(from)) {
            if (inRoots(to))
                return fail(QStringLiteral("%1 came from outside the folders followed").arg(QString::fromUtf8(to)));
            return true;
        }
        const auto id = lookup(from);
        if (!id)
            return fail(QStringLiteral("%1 moved but never made").arg(QString::fromUtf8(from)));
        const bool exchange = name == "renameat2" && call.args.size() > 4 && hasFlag(call.args[4], "RENAME_EXCHANGE");
        const std::optional<int> other = exchange ? lookup(to) : std::nullopt;
        if (!link)
            remove(from);
        if (inRoots(to) && !place(to, *id))
            return fail(QStringLiteral("no folder for %1").arg(QString::fromUtf8(to)));
        if (other)
            place(from, *other);
        return true;
    }
    if (name == "fsync" || name == "fdatasync") {
        if (call.result < 0)
            return true;
        if (const auto open = descriptor(call.args.at(0))) {
            Inode& inode = inodes[std::size_t(open->inode)];
            if (inode.kind == Node::Kind::Folder)
                inode.flushedEntries = inode.entries;
            else
                inode.flushed = inode.data;
        }
        return true;
    }
    if (name == "sync" || name == "syncfs") {
        for (Inode& inode : inodes) {
            inode.flushed = inode.data;
            inode.flushedEntries = inode.entries;
        }
        return true;
    }
    return true;
}

void FileModel::walk(Tree& tree, const QByteArray& prefix, int folder, bool flushedNames, bool flushedData) const
{
    const Inode& dir = inodes[std::size_t(folder)];
    for (const auto& [name, id] : flushedNames ? dir.flushedEntries : dir.entries) {
        const Inode& inode = inodes[std::size_t(id)];
        const QByteArray key = prefix + name;
        Node node{inode.kind, {}};
        if (inode.kind != Node::Kind::Folder)
            node.data = flushedData && inode.kind == Node::Kind::File ? inode.flushed : inode.data;
        tree[key] = node;
        if (inode.kind == Node::Kind::Folder)
            walk(tree, key + '/', id, flushedNames, flushedData);
    }
}

Tree FileModel::build(bool flushedNames, bool flushedData, std::optional<std::pair<int, QByteArray>> replaced) const
{
    if (replaced) {
        // The inode's data under every name it has.
        FileModel copy = *this;
        copy.inodes[std::size_t(replaced->first)].data = replaced->second;
        return copy.build(flushedNames, flushedData);
    }
    Tree tree;
    for (std::size_t i = 0; i < rootInodes.size(); ++i) {
        tree[QByteArray::number(qsizetype(i)) + ':'] = Node{Node::Kind::Folder, {}};
        walk(tree, QByteArray::number(qsizetype(i)) + ':', rootInodes[i], flushedNames, flushedData);
    }
    return tree;
}

Tree FileModel::running() const
{
    return build(false, false);
}

Tree FileModel::powerCut() const
{
    return build(true, true);
}

Tree FileModel::namesKept() const
{
    return build(false, true);
}

std::vector<Tree> FileModel::tornForms(const Call& call) const
{
    // Applied to a copy, the call tells where its bytes went; the forms keep a prefix of them.
    FileModel after = *this;
    after.fds.clear();
    for (const auto& [fd, o] : fds)
        after.fds[fd] = std::make_shared<Open>(*o);
    if (!after.apply(call, nullptr) || !after.lastWrite || after.lastWrite->size <= 1)
        return {};
    const auto [inode, at, n] = *after.lastWrite;
    const QByteArray& before = inodes[std::size_t(inode)].data;
    const QByteArray& whole = after.inodes[std::size_t(inode)].data;
    std::vector<qint64> cuts;
    if (n <= 64) { // a line of bookkeeping: every byte
        for (qint64 c = 1; c < n; ++c)
            cuts.push_back(c);
    } else {
        const qint64 firstPage = (at / pageSize + 1) * pageSize - at;
        if (firstPage < n)
            cuts.push_back(firstPage); // the first page on the disk, the next not
        const qint64 lastPage = ((at + n - 1) / pageSize) * pageSize - at;
        if (lastPage > 0 && lastPage != firstPage)
            cuts.push_back(lastPage);
        cuts.push_back(std::max<qint64>(1, std::min(firstPage, n) / 2)); // mid-page
    }
    std::vector<Tree> forms;
    for (const qint64 cut : cuts) {
        QByteArray torn = before;
        const qint64 end = at + cut;
        if (torn.size() < end)
            torn.resize(end, '\0');
        std::copy(whole.begin() + at, whole.begin() + end, torn.begin() + at);
        forms.push_back(build(false, false, std::pair{inode, torn}));
    }
    return forms;
}

QByteArray treeHash(const Tree& tree)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const auto& [path, node] : tree) {
        hash.addData(path);
        const char kind = char('0' + int(node.kind));
        hash.addData(QByteArrayView(&kind, 1));
        hash.addData(QByteArray::number(node.data.size()));
        hash.addData(node.data);
    }
    return hash.result();
}

} // namespace orvelle::crash
