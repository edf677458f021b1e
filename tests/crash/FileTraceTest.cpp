#include "FileTrace.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvelle::crash;

namespace {

// strace's -xx form of a text.
QByteArray hex(const QByteArray& text)
{
    QByteArray out;
    for (const char c : text)
        out += "\\x" + QByteArray(1, c).toHex();
    return out;
}

struct Traced
{
    QTemporaryDir dir;
    QByteArray root = QFile::encodeName(dir.path());
    QByteArray lines;

    QByteArray path(const QByteArray& name) const { return hex(root + '/' + name); }
    QByteArray fd(int n, const QByteArray& name) const { return QByteArray::number(n) + '<' + path(name) + '>'; }
    void add(const QByteArray& line) { lines += "100 " + line + '\n'; }
    std::vector<Call> calls()
    {
        QFile f(dir.filePath(QStringLiteral("trace")));
        f.open(QIODevice::WriteOnly);
        f.write(lines);
        f.close();
        return readTrace(f.fileName());
    }
};

QByteArray fileIn(const Tree& tree, const QByteArray& name, bool* present = nullptr)
{
    const auto it = tree.find("0:" + name);
    if (present)
        *present = it != tree.end();
    return it == tree.end() ? QByteArray() : it->second.data;
}

// A file written under a temporary name and renamed into place: a kill keeps it, a power cut
// keeps it only as far as it was flushed (the data with fsync, the name with its folder's).
TEST(FileModel, PowerCutsKeepOnlyWhatWasFlushed)
{
    for (const bool flushed : {false, true}) {
        Traced t;
        t.add("openat(AT_FDCWD<" + hex("/") + ">, \"" + t.path("f.tmp") + "\", O_WRONLY|O_CREAT|O_EXCL|O_CLOEXEC, 0600) = 3<" +
              t.path("f.tmp") + ">");
        t.add("write(" + t.fd(3, "f.tmp") + ", \"" + hex("abc") + "\", 3 <unfinished ...>");
        t.add("<... write resumed>) = 3"); // cut in two by another thread
        if (flushed)
            t.add("fsync(" + t.fd(3, "f.tmp") + ") = 0");
        t.add("close(" + t.fd(3, "f.tmp") + ") = 0");
        t.add("rename(\"" + t.path("f.tmp") + "\", \"" + t.path("f") + "\") = 0");
        if (flushed) {
            t.add("openat(AT_FDCWD<" + hex("/") + ">, \"" + hex(t.root) + "\", O_RDONLY|O_DIRECTORY) = 4<" + hex(t.root) + ">");
            t.add("fsync(4<" + hex(t.root) + ">) = 0");
        }
        const std::vector<Call> calls = t.calls();
        FileModel model({t.dir.path()});
        model.load();
        for (const Call& call : calls) {
            QString why;
            ASSERT_TRUE(model.apply(call, &why)) << why.toStdString();
        }
        bool present = false;
        EXPECT_EQ(fileIn(model.running(), "f"), "abc");
        EXPECT_EQ(fileIn(model.namesKept(), "f", &present), flushed ? "abc" : "") << flushed;
        EXPECT_TRUE(present);
        EXPECT_EQ(fileIn(model.powerCut(), "f", &present), flushed ? "abc" : "");
        EXPECT_EQ(present, flushed);
        fileIn(model.powerCut(), "f.tmp", &present);
        EXPECT_FALSE(present); // never on the disk under that name
    }
}

// A write cut short leaves each of its prefixes; an append of a line goes at the file's end.
TEST(FileModel, TornWritesKeepEachPrefix)
{
    Traced t;
    QFile log(t.dir.filePath(QStringLiteral("log")));
    log.open(QIODevice::WriteOnly);
    log.write("1 10\n");
    log.close();
    t.add("openat(AT_FDCWD<" + hex("/") + ">, \"" + t.path("log") + "\", O_WRONLY|O_APPEND) = 5<" + t.path("log") + ">");
    t.add("write(" + t.fd(5, "log") + ", \"" + hex("2 2000\n") + "\", 7) = 7");
    const std::vector<Call> calls = t.calls();
    ASSERT_EQ(calls.size(), 2u);
    FileModel model({t.dir.path()});
    model.load();
    ASSERT_TRUE(model.apply(calls[0], nullptr));
    const std::vector<Tree> torn = model.tornForms(calls[1]);
    ASSERT_EQ(torn.size(), 6u);
    for (std::size_t cut = 1; cut <= torn.size(); ++cut)
        EXPECT_EQ(fileIn(torn[cut - 1], "log"), QByteArray("1 10\n2 2000\n").left(5 + qsizetype(cut)));
    ASSERT_TRUE(model.apply(calls[1], nullptr));
    EXPECT_EQ(fileIn(model.running(), "log"), "1 10\n2 2000\n");
    EXPECT_EQ(fileIn(model.powerCut(), "log"), "1 10\n"); // the line was never flushed
}

} // namespace
