#include "MpvVideoItem.h"

#include <mpv/render_gl.h>
#include <mutex>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QQuickOpenGLUtils>
#include <QQuickWindow>

namespace orvelle {

namespace {

// mpv asks for a new frame on its own threads: the request only posts an update to the item,
// through a target the renderer clears before it goes.
struct UpdateTarget
{
    std::mutex lock;
    QPointer<MpvVideoItem> item;
};

void* procAddress(void*, const char* name)
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void*>(context->getProcAddress(name)) : nullptr;
}

} // namespace

// Lives on the render thread; owns the render context, which must go before the mpv core.
class MpvRenderer : public QQuickFramebufferObject::Renderer
{
public:
    ~MpvRenderer() override
    {
        QObject::disconnect(swapped);
        {
            std::lock_guard guard(target->lock);
            target->item.clear();
        }
        release(); // GL is current here: the renderer goes on the render thread
    }

    QOpenGLFramebufferObject* createFramebufferObject(const QSize& size) override { return new QOpenGLFramebufferObject(size); }

    void synchronize(QQuickFramebufferObject* item) override
    {
        auto* video = static_cast<MpvVideoItem*>(item);
        {
            std::lock_guard guard(target->lock);
            target->item = video;
        }
        window = video->window();
        // Another player, or none (the picture moved to the mini player): mpv draws through one
        // render context at a time, so this one goes first.
        const std::shared_ptr<mpv_handle> wanted = video->source ? video->source->core() : nullptr;
        if (wanted != core) {
            release();
            core = wanted;
            player = video->source;
        }

        // Counted across renderers: the item keeps its count when its window makes a new one.
        video->drawn += frames;
        frames = 0;
    }

    void render() override
    {
        if (!core)
            return;
        if (!context && !start()) {
            // Another item's context still holds the core: try again on the next frame.
            std::lock_guard guard(target->lock);
            if (target->item)
                QMetaObject::invokeMethod(target->item.data(), &QQuickItem::update, Qt::QueuedConnection);
            return;
        }
        QOpenGLFramebufferObject* fbo = framebufferObject();
        mpv_opengl_fbo target{static_cast<int>(fbo->handle()), fbo->width(), fbo->height(), 0};
        int flip = 0;
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_OPENGL_FBO, &target}, {MPV_RENDER_PARAM_FLIP_Y, &flip}, {MPV_RENDER_PARAM_INVALID, nullptr}};
        mpv_render_context_render(context, params);
        ++frames;
        if (window)
            QQuickOpenGLUtils::resetOpenGLState();
    }

private:
    // mpv draws through one render context at a time, and a context freed under a playing video
    // ends the file: the video track is switched off first and the next context switches it on.
    void release()
    {
        if (!context)
            return;
        QObject::disconnect(swapped);
        mpv_set_property_string(core.get(), "vid", "no");
        mpv_render_context_free(context);
        context = nullptr;
    }

    bool start()
    {
        mpv_opengl_init_params gl{procAddress, nullptr};
        mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_OPENGL)},
                                     {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl},
                                     {MPV_RENDER_PARAM_INVALID, nullptr}};
        if (mpv_render_context_create(&context, core.get(), params) < 0) {
            context = nullptr;
            return false;
        }
        mpv_render_context_set_update_callback(
            context,
            [](void* data) {
                auto* shared = static_cast<UpdateTarget*>(data);
                std::lock_guard guard(shared->lock);
                if (shared->item)
                    QMetaObject::invokeMethod(shared->item.data(), &QQuickItem::update, Qt::QueuedConnection);
            },
            target.get());
        mpv_set_property_string(core.get(), "vid", "auto");
        if (window) {
            mpv_render_context* made = context;
            swapped = QObject::connect(
                window, &QQuickWindow::frameSwapped, window, [made] { mpv_render_context_report_swap(made); }, Qt::DirectConnection);
        }
        // The player may load its item now; it lives on the main thread.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [source = player] {
                if (source)
                    source->renderReady();
            },
            Qt::QueuedConnection);
        return true;
    }

    std::shared_ptr<UpdateTarget> target = std::make_shared<UpdateTarget>();
    std::shared_ptr<mpv_handle> core;
    QPointer<MpvPlayer> player;
    mpv_render_context* context = nullptr;
    QQuickWindow* window = nullptr;
    QMetaObject::Connection swapped;
    int frames = 0;
};

MpvVideoItem::MpvVideoItem(QQuickItem* parent) : QQuickFramebufferObject(parent)
{
    // Frames are counted by the renderer and reported at the next synchronisation.
    connect(this, &QQuickItem::windowChanged, this, [this](QQuickWindow* window) {
        if (window)
            connect(window, &QQuickWindow::afterSynchronizing, this, &MpvVideoItem::framesChanged, Qt::QueuedConnection);
    });
}

void MpvVideoItem::setPlayer(MpvPlayer* player)
{
    if (source == player)
        return;
    source = player;
    emit playerChanged();
    update();
}

QQuickFramebufferObject::Renderer* MpvVideoItem::createRenderer() const
{
    return new MpvRenderer;
}

} // namespace orvelle
