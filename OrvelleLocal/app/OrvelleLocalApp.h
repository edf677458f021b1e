#pragma once

#include <QObject>
#include <QString>

namespace orvelle {

class LibraryStore;

// Owns the long-lived stores, created once in start-up order, and wires them to each other.
class OrvelleLocalApp : public QObject
{
    Q_OBJECT
public:
    // `folder` is a library handed over on the command line; empty means the app's own folder.
    explicit OrvelleLocalApp(const QString& folder, QObject* parent = nullptr);

    [[nodiscard]] LibraryStore* store() const { return libraryStore; }

private:
    LibraryStore* libraryStore = nullptr;
};

} // namespace orvelle
