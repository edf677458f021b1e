/*
 * Searches a folder tree level by level for folders that look like libraries, within a limit on
 * depth and on folders visited. The walk drives a queue, judges each folder by its children and
 * queues the sub-folders of those that are no library, so found paths come out nearest first.
 */
#include "LibraryLocator.h"

#include <QCollator>
#include <QDir>
#include <QLocale>

#include <algorithm>
#include <deque>

namespace orvelle {

QStringList LibraryLocator::directoryChildren(const QString& folder)
{
    const QDir dir(folder);
    QStringList names = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    names.erase(std::remove_if(names.begin(), names.end(), [](const QString& n) { return n.startsWith(QLatin1Char('.')); }), names.end());
    // English collation stands in for the C locale; numeric mode puts "Part 2" before "Part 10".
    QCollator collator(QLocale().language() == QLocale::C ? QLocale(QLocale::English) : QLocale());
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(names.begin(), names.end(), [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    QStringList paths;
    paths.reserve(names.size());
    const QString base = QDir::cleanPath(dir.absolutePath());
    for (const QString& name : std::as_const(names))
        paths << (base == QLatin1String("/") ? base + name : base + QLatin1Char('/') + name);
    return paths;
}

bool LibraryLocator::isLibrary(const QString& folder)
{
    for (const QString& child : directoryChildren(folder)) {
        const QString name = QDir(child).dirName().toLower();
        if (name != QLatin1String("courses") && name != QLatin1String("videos") && name != QLatin1String("commentaries"))
            continue;
        // Hidden entries are listed and dot names then ignored, so a folder holding only
        // ".nomedia" counts as empty.
        const QStringList entries = QDir(child).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        if (std::any_of(entries.begin(), entries.end(), [](const QString& e) { return !e.startsWith(QLatin1Char('.')); }))
            return true;
    }
    return false;
}

LibraryLocator::Result LibraryLocator::walk(const QString& root, int depth, qint64 budget)
{
    Result result;
    std::deque<std::pair<QString, int>> queue{{QDir::cleanPath(root), 0}};
    while (!queue.empty()) {
        // Tested before the next folder is taken: with a budget of 3, a fourth queued folder marks
        // the result capped, while a queue that empties at exactly 3 does not.
        if (result.visited >= budget) {
            result.capped = true;
            return result;
        }
        auto [folder, d] = std::move(queue.front());
        queue.pop_front();
        ++result.visited;
        if (isLibrary(folder)) {
            result.found << folder;
            // A library is not searched further, so one nested inside it is not reported.
            continue;
        }
        if (d < depth) {
            for (const QString& child : directoryChildren(folder))
                queue.emplace_back(child, d + 1);
        }
    }
    return result;
}

} // namespace orvelle
