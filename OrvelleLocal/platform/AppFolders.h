#pragma once

#include <QString>

namespace orvelle {

// Where the app keeps things on this platform. Every location follows the XDG variables, which
// tests point at temporary folders.
struct AppFolders
{
    // The app's own library folder: the XDG videos folder + "/Orvelle Local".
    static QString documents();
    // The app's private data folder (queue, preferences, progress).
    static QString appData();
    static QString caches();
    // The user defaults (remembered library folder): an INI file in the XDG config folder.
    static QString userDefaults();
    // Removes the user defaults' lock file that a process ended mid-write left (once, at start).
    static void releaseAbandonedLock();
    // Names the application so every folder above is shared by the app and the command line.
    static void nameApplication();
    // Creates the documents folder with its three buckets when missing; returns its path.
    static QString ensureDocuments();
};

} // namespace orvelle
