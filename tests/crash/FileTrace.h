#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace orvelle::crash {

// One file-system call of a recorded run, as strace printed it (`-f -y -xx`), once it completed.
struct Call
{
    QByteArray name;
    std::vector<QByteArray> args; // top-level arguments, as printed
    qint64 result = -1;
    QByteArray resultPath; // the path strace decorated a returned descriptor with
};

// Reads strace's log of a run: a call cut in two by another thread ("<unfinished ...>" and
// "<... resumed>") is joined and placed where it completed. Strings are hexadecimal (-xx).
std::vector<Call> readTrace(const QString& path);

// The text of a printed string ("\x2f\x74") or of a decorated descriptor's path (3<\x2f>).
QByteArray printedString(const QByteArray& token, bool* complete = nullptr);
QByteArray decoratedPath(const QByteArray& token);
qint64 printedNumber(const QByteArray& token);

// What a folder tree holds at one instant: paths relative to their root ("0:Courses/a.ts"), each
// a folder (no data), a file or a link (its target as data).
struct Node
{
    enum class Kind
    {
        Folder,
        File,
        Link
    } kind = Kind::File;
    QByteArray data;
};
using Tree = std::map<QByteArray, Node>;

// The file systems under a few root folders, as a recorded run changed them: the names and data a
// running process sees, and what of them a power cut could keep (data flushed by fsync/fdatasync,
// names flushed by an fsync of their folder, everything by sync).
class FileModel
{
public:
    explicit FileModel(QStringList roots);

    // The roots' contents before the run (all on the disk).
    void load();
    // Applies one call; calls on paths outside the roots change nothing. False with `why` set
    // for a call the model cannot follow (a copy from an unknown file).
    bool apply(const Call& call, QString* why);

    // A process killed now: every name and byte the calls made.
    [[nodiscard]] Tree running() const;
    // A power cut now: only flushed names and flushed data.
    [[nodiscard]] Tree powerCut() const;
    // A power cut after the journal kept every name but before unflushed data reached the disk.
    [[nodiscard]] Tree namesKept() const;
    // `call`, a write, cut short: the running tree with a prefix of its bytes written. Empty when
    // the call is no write to a file of the roots.
    [[nodiscard]] std::vector<Tree> tornForms(const Call& call) const;

    [[nodiscard]] const QStringList& rootPaths() const { return roots; }

private:
    struct Inode
    {
        Node::Kind kind = Node::Kind::File;
        QByteArray data, flushed;
        std::map<QByteArray, int> entries, flushedEntries;
    };
    struct Open
    {
        int inode = -1;
        qint64 position = 0;
        bool append = false;
    };

    [[nodiscard]] std::optional<int> lookup(const QByteArray& absolute) const;
    // The folder inode and the last component of a path under a root.
    [[nodiscard]] std::optional<std::pair<int, QByteArray>> parentOf(const QByteArray& absolute) const;
    [[nodiscard]] bool inRoots(const QByteArray& absolute) const;
    [[nodiscard]] QByteArray resolve(const Call& call, std::size_t dirArg, std::size_t pathArg) const;
    [[nodiscard]] std::shared_ptr<Open> descriptor(const QByteArray& token) const;
    int make(Node::Kind kind);
    void write(int inode, qint64 at, const QByteArray& bytes);
    void walk(Tree& tree, const QByteArray& prefix, int folder, bool flushedNames, bool flushedData) const;
    [[nodiscard]] Tree build(bool flushedNames, bool flushedData, std::optional<std::pair<int, QByteArray>> replaced = {}) const;

    QStringList roots;
    std::vector<int> rootInodes;
    std::vector<Inode> inodes;
    std::map<int, std::shared_ptr<Open>> fds;
    // Where the call just applied wrote, if it wrote to a file of the roots.
    struct Written
    {
        int inode;
        qint64 at, size;
    };
    std::optional<Written> lastWrite;
};

// The hash of a tree (its names, kinds and bytes), to try each distinct crash state once.
QByteArray treeHash(const Tree& tree);

} // namespace orvelle::crash
