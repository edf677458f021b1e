#pragma once

#include "app/OrvelleLocalApp.h"
#include "playback/PlayerCoordinator.h"
#include "screens/MpvVideoItem.h"
#include "screens/PlayerViewModel.h"

#include <QQuickWindow>

#include <memory>

namespace orvelle::testing {

// The app's player as the player screen runs it, drawn into a small window of its own.
struct PlayerHarness
{
    OrvelleLocalApp app;
    QQuickWindow window;
    MpvVideoItem video{window.contentItem()};
    std::unique_ptr<PlayerViewModel> vm;

    void showWindow()
    {
        window.resize(320, 180);
        video.setSize(QSizeF(320, 180));
        window.show();
    }
    // Opens the player on `lesson` with `queue` as its queue.
    PlaybackSession& openPlayer(const Lesson& lesson, const QList<Lesson>& queue)
    {
        vm.reset();
        app.player()->play(lesson, queue);
        vm = std::make_unique<PlayerViewModel>();
        vm->setApp(&app);
        vm->componentComplete();
        video.setPlayer(vm->player());
        return *vm->session();
    }
};

} // namespace orvelle::testing
