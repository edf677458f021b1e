// Tries every crash of a real run of the command line. The run's file-system calls are recorded
// with strace; for each prefix of them the checker builds the folders a crash there could leave
// (a killed process, a power cut that kept only flushed names and data, one that kept every
// name but lost unflushed data, a write torn at a page boundary, mid-page, or anywhere in a line),
// starts the next command on them and checks what the user is promised: every lesson in the
// library is whole or absent, the queue file parses and lists the lessons it placed, and after
// the next command every lesson is where it belongs.

#include "FileTrace.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace orvelle::crash;

QTextStream out(stdout);

// The calls strace records: every one that changes a file's names or bytes or says what is on
// the disk, and those that move a descriptor's position.
const char* traced = "open,openat,creat,close,dup,dup2,dup3,fcntl,lseek,read,readv,write,pwrite64,writev,pwritev,pwritev2,"
                     "ftruncate,truncate,fallocate,copy_file_range,sendfile,rename,renameat,renameat2,link,linkat,symlink,"
                     "symlinkat,unlink,unlinkat,rmdir,mkdir,mkdirat,fsync,fdatasync,sync,syncfs";

// Two folders, on two file systems where the machine has them (a placement or a move between
// them copies): the app's folders and a library on the first, a second library on the other.
struct World
{
    QString disk, other, runtime;

    [[nodiscard]] QStringList roots() const { return other.isEmpty() ? QStringList{disk} : QStringList{disk, other}; }
    [[nodiscard]] QString secondLibrary() const { return (other.isEmpty() ? disk : other) + QStringLiteral("/library2"); }
    [[nodiscard]] QString firstLibrary() const { return disk + QStringLiteral("/library"); }
    [[nodiscard]] QStringList libraries() const
    {
        return {firstLibrary(), secondLibrary(), disk + QStringLiteral("/videos/Orvelle Local")};
    }
    [[nodiscard]] QString queueFile() const { return disk + QStringLiteral("/data/orvelle-local/downloads.json"); }

    [[nodiscard]] QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), disk + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), disk + QStringLiteral("/cache"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), disk + QStringLiteral("/data"));
        env.insert(QStringLiteral("XDG_VIDEOS_DIR"), disk + QStringLiteral("/videos"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.insert(QStringLiteral("HOME"), disk + QStringLiteral("/home"));
        for (const char* variable : {"ORVELLE_FIRESTORE_ENDPOINT", "ORVELLE_API_KEY", "ORVELLE_CDN_BASE"})
            env.remove(QString::fromLatin1(variable));
        return env;
    }
};

struct Scenario
{
    QString name;
    QList<QStringList> prepare; // run before the recording, not traced
    QStringList run;            // the recorded command
    QStringList recover;        // the next command, on each crash state
    bool queued = false;        // the queue file must list the lessons
    bool large = false;         // run with --all only
};

struct Result
{
    int status = -1;
    QByteArray err;
};

QString orvelleProgram;
bool keep = false; // the first state that fails stays on the disk

Result runOrvelle(const World& world, const QStringList& arguments, const QString& wrapper = {}, const QStringList& wrapperArgs = {})
{
    QProcess process;
    process.setProcessEnvironment(world.environment());
    process.setProgram(wrapper.isEmpty() ? orvelleProgram : wrapper);
    process.setArguments(wrapper.isEmpty() ? arguments : wrapperArgs + QStringList{orvelleProgram} + arguments);
    process.start();
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return {-1, "timed out"};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardError()};
}

void clear(const QString& root)
{
    QDir dir(root);
    for (const QFileInfo& info : dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (info.isDir() && !info.isSymLink())
            QDir(info.filePath()).removeRecursively();
        else
            QFile::remove(info.filePath());
    }
}

bool materialise(const Tree& tree, const QStringList& roots)
{
    for (const QString& root : roots)
        clear(root);
    for (const auto& [key, node] : tree) {
        const qsizetype colon = key.indexOf(':');
        const QString root = roots.value(key.left(colon).toInt());
        const QString path = root + QLatin1Char('/') + QString::fromUtf8(key.mid(colon + 1));
        if (key.mid(colon + 1).isEmpty())
            continue;
        bool ok = true;
        if (node.kind == Node::Kind::Folder) {
            ok = QDir().mkpath(path);
        } else if (node.kind == Node::Kind::Link) {
            ok = ::symlink(node.data.constData(), QFile::encodeName(path).constData()) == 0;
        } else {
            QFile f(path);
            ok = f.open(QIODevice::WriteOnly) && f.write(node.data) == node.data.size();
        }
        if (!ok)
            return false;
    }
    return true;
}

// Lessons by their path inside a library.
using Lessons = std::map<QString, QByteArray>;

bool isLessonName(const QString& name)
{
    return name.endsWith(QLatin1String(".ts")) || name.endsWith(QLatin1String(".mp4"));
}

Lessons lessonsIn(const QString& library)
{
    Lessons found;
    QDirIterator it(library, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            found[QDir(library).relativeFilePath(path)] = f.readAll();
    }
    return found;
}

bool hidden(const QString& relative)
{
    for (const QString& part : relative.split(QLatin1Char('/'))) {
        if (part.startsWith(QLatin1Char('.')))
            return true;
    }
    return false;
}

// What a crash state itself may hold: a lesson under its own name is whole (hidden half copies
// are allowed: nothing shows them, and the next command must remove them); a queue file parses.
QString checkCrashState(const Tree& tree, const World& world, const Lessons& expected)
{
    const QStringList roots = world.roots();
    for (const auto& [key, node] : tree) {
        if (node.kind != Node::Kind::File)
            continue;
        const qsizetype colon = key.indexOf(':');
        const QString path = roots.value(key.left(colon).toInt()) + QLatin1Char('/') + QString::fromUtf8(key.mid(colon + 1));
        if (path == world.queueFile() && !QJsonDocument::fromJson(node.data).isArray())
            return QStringLiteral("the queue file does not parse");
        for (const QString& library : world.libraries()) {
            if (!path.startsWith(library + QLatin1Char('/')))
                continue;
            const QString relative = path.mid(library.size() + 1);
            if (hidden(relative) || !isLessonName(relative))
                continue;
            const auto it = expected.find(relative);
            if (it == expected.end() || it->second != node.data)
                return QStringLiteral("%1 is in the library but not whole (%2 bytes)").arg(relative).arg(node.data.size());
        }
    }
    return {};
}

// After the next command: every lesson is in the target library, whole, nothing half-written is
// left, and the queue lists each lesson it placed as ready there.
QString checkRecovered(const World& world, const Scenario& scenario, const QString& target, const Lessons& expected)
{
    const Lessons there = lessonsIn(target);
    for (const auto& [relative, bytes] : expected) {
        const auto it = there.find(relative);
        if (it == there.end())
            return QStringLiteral("%1 is missing from the library").arg(relative);
        if (it->second != bytes)
            return QStringLiteral("%1 differs from its source (%2 of %3 bytes)").arg(relative).arg(it->second.size()).arg(bytes.size());
    }
    for (const QString& library : world.libraries()) {
        for (const auto& [relative, bytes] : lessonsIn(library)) {
            if (relative.endsWith(QLatin1String(".orvelle-moving")))
                return QStringLiteral("a half copy %1 stayed in the library").arg(relative);
            if (library == target && !hidden(relative) && isLessonName(relative) && !expected.count(relative))
                return QStringLiteral("%1 is in the library but is no lesson of the run").arg(relative);
        }
    }
    if (!scenario.queued)
        return {};
    QFile queue(world.queueFile());
    if (!queue.open(QIODevice::ReadOnly))
        return QStringLiteral("the queue file is gone");
    const QJsonDocument doc = QJsonDocument::fromJson(queue.readAll());
    if (!doc.isArray())
        return QStringLiteral("the queue file does not parse");
    std::set<QString> ready;
    for (const QJsonValue& task : doc.array()) {
        if (task.toObject().value(QLatin1String("state")).toString() == QLatin1String("ready"))
            ready.insert(task.toObject().value(QLatin1String("path")).toString());
    }
    for (const auto& [relative, bytes] : expected) {
        if (!ready.count(target + QLatin1Char('/') + relative))
            return QStringLiteral("the queue does not list %1 as ready").arg(relative);
    }
    return {};
}

struct Tally
{
    qint64 states = 0, distinct = 0, held = 0;
};

QString describe(const Call& call)
{
    QStringList args;
    for (const QByteArray& a : call.args) {
        QByteArray shown = a.contains("\\x") ? QByteArray() : a;
        if (shown.isEmpty()) {
            // Paths by their end, data by its size.
            const QByteArray text = a.startsWith('"') ? printedString(a) : decoratedPath(a);
            const bool printable = std::all_of(text.begin(), text.end(), [](char c) { return c >= ' ' || c == '\n'; });
            shown = !printable || text.size() > 400 ? QByteArray::number(text.size()) + " bytes"
                    : text.size() > 70              ? "..." + text.right(60)
                                                    : text;
            shown.replace('\n', "\\n");
            if (a.startsWith('"'))
                shown = '"' + shown + '"';
        }
        args << QString::fromUtf8(shown);
    }
    return QStringLiteral("%1(%2) = %3").arg(QString::fromLatin1(call.name), args.join(QStringLiteral(", "))).arg(call.result);
}

bool runScenario(const Scenario& scenario, qint64 limit, Tally& tally)
{
    QTemporaryDir diskDir(QDir::tempPath() + QStringLiteral("/orvelle-crash-XXXXXX"));
    QTemporaryDir otherDir(QStringLiteral("/dev/shm/orvelle-crash-XXXXXX"));
    QTemporaryDir runtimeDir;
    World world{QDir(diskDir.path()).canonicalPath(), {}, runtimeDir.path()};
    struct stat a
    {
    }, b{};
    if (otherDir.isValid() && ::stat(QFile::encodeName(diskDir.path()).constData(), &a) == 0 &&
        ::stat(QFile::encodeName(otherDir.path()).constData(), &b) == 0 && a.st_dev != b.st_dev)
        world.other = QDir(otherDir.path()).canonicalPath();
    ::chmod(QFile::encodeName(runtimeDir.path()).constData(), 0700);
    auto expand = [&world](QStringList args) {
        for (QString& a : args)
            a.replace(QLatin1String("{library}"), world.firstLibrary()).replace(QLatin1String("{library2}"), world.secondLibrary());
        return args;
    };

    QDir().mkpath(world.firstLibrary());
    for (const QStringList& step : scenario.prepare) {
        const Result r = runOrvelle(world, expand(step));
        if (r.status != 0) {
            out << scenario.name << ": preparing failed: " << r.err << Qt::endl;
            return false;
        }
    }
    const QString target = scenario.run.contains(QLatin1String("{library2}")) ? world.secondLibrary() : world.firstLibrary();
    const Lessons before = lessonsIn(world.firstLibrary());
    FileModel model(world.roots());
    model.load();
    const QString tracePath = runtimeDir.path() + QStringLiteral("/trace");
    QElapsedTimer clock;
    clock.start();
    const Result recorded =
        runOrvelle(world, expand(scenario.run), QStringLiteral("strace"),
                   {QStringLiteral("-f"), QStringLiteral("--seccomp-bpf"), QStringLiteral("-y"), QStringLiteral("-xx"),
                    QStringLiteral("-s"), QStringLiteral("67108864"), QStringLiteral("-o"), tracePath, QStringLiteral("-e"),
                    QStringLiteral("raw=read,readv"), QStringLiteral("-e"), QStringLiteral("trace=") + QString::fromLatin1(traced)});
    if (recorded.status != 0) {
        out << scenario.name << ": the recorded run failed: " << recorded.err << Qt::endl;
        return false;
    }
    Lessons expected = lessonsIn(target);
    for (auto it = expected.begin(); it != expected.end();)
        it = hidden(it->first) || !isLessonName(it->first) ? expected.erase(it) : std::next(it);
    if (expected.empty() || (!before.empty() && expected.size() != before.size())) {
        out << scenario.name << ": the recorded run left " << expected.size() << " lessons in " << target << Qt::endl;
        return false;
    }

    // Every crash state of the run, each distinct one once.
    const std::vector<Call> calls = readTrace(tracePath);
    struct State
    {
        Tree tree;
        QString what;
    };
    std::vector<State> states;
    std::set<QByteArray> seen;
    qint64 tried = 0;
    auto add = [&](Tree tree, QString what) {
        ++tried;
        if (seen.insert(treeHash(tree)).second)
            states.push_back({std::move(tree), std::move(what)});
    };
    add(model.running(), QStringLiteral("before the first call"));
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const QString at = QStringLiteral("call %1 of %2, %3").arg(i + 1).arg(calls.size()).arg(describe(calls[i]));
        for (Tree& torn : model.tornForms(calls[i]))
            add(std::move(torn), QStringLiteral("killed in ") + at + QStringLiteral(", the write torn"));
        QString why;
        if (!model.apply(calls[i], &why)) {
            out << scenario.name << ": the trace cannot be followed at " << at << ": " << why << Qt::endl;
            return false;
        }
        add(model.running(), QStringLiteral("killed after ") + at);
        add(model.powerCut(), QStringLiteral("power cut after ") + at);
        add(model.namesKept(), QStringLiteral("power cut after ") + at + QStringLiteral(", names kept, unflushed data lost"));
    }
    const Tree finalTree = model.running();
    if (lessonsIn(target).size() != expected.size() || checkCrashState(finalTree, world, expected) != QString()) {
        out << scenario.name << ": the model's end differs from the run's" << Qt::endl;
        return false;
    }
    out << scenario.name << ": " << calls.size() << " calls recorded in " << clock.elapsed() << " ms, " << tried << " crash states, "
        << states.size() << " distinct" << Qt::endl;

    // Spread a limited run over the whole trace.
    std::vector<std::size_t> order(states.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    if (limit > 0 && qint64(order.size()) > limit) {
        std::vector<std::size_t> picked;
        for (qint64 i = 0; i < limit; ++i)
            picked.push_back(std::size_t(i * qint64(order.size()) / limit));
        order = picked;
    }
    clock.restart();
    qint64 held = 0, failed = 0;
    for (const std::size_t index : order) {
        const State& state = states[index];
        QString fault = checkCrashState(state.tree, world, expected);
        if (fault.isEmpty() && !materialise(state.tree, world.roots()))
            fault = QStringLiteral("the state could not be laid out");
        if (fault.isEmpty()) {
            QElapsedTimer took;
            took.start();
            const Result r = runOrvelle(world, expand(scenario.recover));
            // Nothing a crash leaves may hold the next start up (a recovery takes well under a second).
            if (took.elapsed() > 10000)
                fault = QStringLiteral("the next command took %1 s").arg(took.elapsed() / 1000.0);
            else
                fault = r.status == 0 ? checkRecovered(world, scenario, target, expected)
                                      : QStringLiteral("the next command failed: ") + QString::fromUtf8(r.err.trimmed());
        }
        if (fault.isEmpty()) {
            ++held;
            continue;
        }
        if (++failed <= 20)
            out << scenario.name << ": FAILED (" << state.what << "): " << fault << Qt::endl;
        if (keep) {
            // The state as the crash left it, for a look by hand.
            materialise(state.tree, world.roots());
            for (QTemporaryDir* dir : {&diskDir, &otherDir, &runtimeDir})
                dir->setAutoRemove(false);
            out << scenario.name << ": kept in " << world.roots().join(QLatin1Char(' '))
                << "; the next command: XDG_CONFIG_HOME=" << world.disk << "/config XDG_CACHE_HOME=" << world.disk
                << "/cache XDG_DATA_HOME=" << world.disk << "/data XDG_VIDEOS_DIR=" << world.disk
                << "/videos XDG_RUNTIME_DIR=" << world.runtime << " " << orvelleProgram << " "
                << expand(scenario.recover).join(QLatin1Char(' ')) << Qt::endl;
            return false;
        }
    }
    out << scenario.name << ": " << order.size() << " crash states tried in " << clock.elapsed() / 1000.0 << " s, " << held << " held"
        << Qt::endl;
    tally.states += tried;
    tally.distinct += qint64(order.size());
    tally.held += held;
    return failed == 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    qint64 limit = 0;
    bool all = false;
    QStringList only;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--orvelle") && i + 1 < args.size())
            orvelleProgram = args[++i];
        else if (args[i] == QLatin1String("--limit") && i + 1 < args.size())
            limit = args[++i].toLongLong();
        else if (args[i] == QLatin1String("--all"))
            all = true;
        else if (args[i] == QLatin1String("--keep"))
            keep = true;
        else if (args[i] == QLatin1String("--scenario") && i + 1 < args.size())
            only << args[++i];
        else {
            QTextStream(stderr) << "usage: crash-check --orvelle PATH [--scenario NAME]... [--limit STATES] [--all] [--keep]\n";
            return 2;
        }
    }
    if (orvelleProgram.isEmpty())
        orvelleProgram = QStringLiteral(ORVELLE_CLI);

    const QString library = QStringLiteral("{library}"), library2 = QStringLiteral("{library2}");
    const std::vector<Scenario> scenarios = {
        // One lesson fetched into a library on the same disk as the job folder.
        {QStringLiteral("fetch"),
         {},
         {QStringLiteral("fetch"), QStringLiteral("demo-roam-2"), QStringLiteral("--library"), library},
         {QStringLiteral("fetch"), QStringLiteral("demo-roam-2"), QStringLiteral("--library"), library}},
        // A course through the queue, placed on another disk (copied, flushed, renamed).
        {QStringLiteral("download"),
         {},
         {QStringLiteral("download"), QStringLiteral("demo-course-roam"), QStringLiteral("--library"), library2},
         {QStringLiteral("download"), QStringLiteral("demo-course-roam"), QStringLiteral("--library"), library2},
         true},
        // A library of two courses moved to another disk, its queue records following.
        {QStringLiteral("move"),
         {{QStringLiteral("library"), QStringLiteral("choose"), library},
          {QStringLiteral("download"), QStringLiteral("demo-course-wave"), QStringLiteral("demo-vid-ward")}},
         {QStringLiteral("move"), library2},
         {QStringLiteral("move"), library2},
         true},
        // The whole demo catalogue through the queue, onto another disk.
        {QStringLiteral("catalogue"),
         {},
         {QStringLiteral("download"), QStringLiteral("demo-course-wave"), QStringLiteral("demo-course-roam"),
          QStringLiteral("demo-vid-ward"), QStringLiteral("demo-vid-trade"), QStringLiteral("demo-com-1"), QStringLiteral("--library"),
          library2},
         {QStringLiteral("download"), QStringLiteral("demo-course-wave"), QStringLiteral("demo-course-roam"),
          QStringLiteral("demo-vid-ward"), QStringLiteral("demo-vid-trade"), QStringLiteral("demo-com-1"), QStringLiteral("--library"),
          library2},
         true,
         true},
    };
    Tally tally;
    bool ok = true;
    for (const Scenario& scenario : scenarios) {
        if (only.isEmpty() ? all || !scenario.large : only.contains(scenario.name))
            ok = runScenario(scenario, limit, tally) && ok;
    }
    out << "crash-check: " << tally.states << " crash states, " << tally.distinct << " distinct ones tried, " << tally.held << " held"
        << Qt::endl;
    return ok && tally.distinct > 0 && tally.held == tally.distinct ? 0 : 1;
}
