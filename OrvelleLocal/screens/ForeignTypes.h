#pragma once

#include "catalogue/CatalogueStore.h"
#include "downloads/DownloadManager.h"
#include "library/LibraryStore.h"
#include "media/LessonExport.h"
#include "MpvPlayer.h"
#include "planning/PreferencesStore.h"
#include "platform/FolderChooser.h"
#include "playback/PlaybackSession.h"
#include "playback/PlayerCoordinator.h"
#include "playback/PlayerStage.h"
#include "playback/ProgressStore.h"

#include <QtQml/qqml.h>

// The core's stores as QML sees them: typed, made only by the app.
namespace orvelle::foreign {

struct FolderChooserType
{
    Q_GADGET
    QML_FOREIGN(orvelle::FolderChooser)
    QML_NAMED_ELEMENT(FolderChooser)
};

struct LibraryStoreType
{
    // moc needs Q_GADGET to process the registration macros below it, so it must stay although the
    // struct has no properties.
    Q_GADGET
    QML_FOREIGN(orvelle::LibraryStore)
    QML_NAMED_ELEMENT(LibraryStore)
    QML_UNCREATABLE("made by the app")
};

// The element name is spelled out because plain QML_ELEMENT would publish the struct's own name,
// CatalogueStoreType.
struct CatalogueStoreType
{
    Q_GADGET
    QML_FOREIGN(orvelle::CatalogueStore)
    QML_NAMED_ELEMENT(CatalogueStore)
    QML_UNCREATABLE("made by the app")
};

struct PreferencesStoreType
{
    Q_GADGET
    QML_FOREIGN(orvelle::PreferencesStore)
    QML_NAMED_ELEMENT(PreferencesStore)
    QML_UNCREATABLE("made by the app")
};

struct ProgressStoreType
{
    Q_GADGET
    QML_FOREIGN(orvelle::ProgressStore)
    QML_NAMED_ELEMENT(ProgressStore)
    QML_UNCREATABLE("made by the app")
};

struct DownloadManagerType
{
    Q_GADGET
    QML_FOREIGN(orvelle::DownloadManager)
    QML_NAMED_ELEMENT(DownloadManager)
    QML_UNCREATABLE("made by the app")
};

struct PlayerCoordinatorType
{
    Q_GADGET
    QML_FOREIGN(orvelle::PlayerCoordinator)
    QML_NAMED_ELEMENT(PlayerCoordinator)
    QML_UNCREATABLE("made by the app")
};

// The quoted text is just the error shown when a QML document tries to declare the element.
struct PlaybackSessionType
{
    Q_GADGET
    QML_FOREIGN(orvelle::PlaybackSession)
    QML_NAMED_ELEMENT(PlaybackSession)
    QML_UNCREATABLE("made by the player screen")
};

struct MpvPlayerType
{
    Q_GADGET
    QML_FOREIGN(orvelle::MpvPlayer)
    QML_NAMED_ELEMENT(MpvPlayer)
    QML_UNCREATABLE("made by the player screen")
};

struct LessonExportType
{
    Q_GADGET
    QML_FOREIGN(orvelle::LessonExport)
    QML_NAMED_ELEMENT(LessonExport)
    QML_UNCREATABLE("made by the screens")
};

struct PlayerStageType
{
    Q_GADGET
    QML_FOREIGN(orvelle::PlayerStage)
    QML_NAMED_ELEMENT(PlayerStage)
    QML_UNCREATABLE("made by the player")
};

} // namespace orvelle::foreign
