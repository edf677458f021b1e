#pragma once

#include <QStringList>

namespace orvelle {

// The three top-level folders of a library.
struct LibraryBootstrap
{
    static const QStringList& bucketNames();
    // Creates them inside `root` (existing folders are fine, failures ignored); returns their paths.
    static QStringList createBuckets(const QString& root);
};

} // namespace orvelle
