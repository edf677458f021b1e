#include "OrvelleLocalApp.h"

#include "library/LibraryStore.h"
#include "platform/AppFolders.h"
#include "platform/Logging.h"

namespace orvelle {

OrvelleLocalApp::OrvelleLocalApp(const QString& folder, QObject* parent) : QObject(parent)
{
    // Start-up order: the library store first; the player, preferences, catalogue, progress and
    // download stores join after it in that order.
    libraryStore = new LibraryStore(this);
    const QString root = folder.isEmpty() ? AppFolders::ensureDocuments() : folder;
    qCInfo(lcApp) << "library" << root;
    libraryStore->open(root);
}

} // namespace orvelle
