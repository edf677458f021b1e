#include "MpvVideoItem.h"

#include <mpv/render_gl.h>
#include <mutex>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRenderNode>

namespace orvelle {

namespace {

// mpv asks for a new frame on its own threads: the request only posts an update to the item,
// through a target the node clears before it goes.
struct UpdateTarget
{
    std::mutex lock;
    QPointer<MpvVideoItem> item;

    void update()
    {
        std::lock_guard guard(lock);
        if (item)
            QMetaObject::invokeMethod(item.data(), &QQuickItem::update, Qt::QueuedConnection);
    }
};

void* procAddress(void*, const char* name)
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void*>(context->getProcAddress(name)) : nullptr;
}

} // namespace

// Lives on the render thread; owns the render context, which must go before the mpv core. mpv
// draws into the window's framebuffer while the scene is drawn, so no frame is copied.
class MpvRenderNode : public QSGRenderNode
{
public:
    ~MpvRenderNode() override
    {
        {
            std::lock_guard guard(target->lock);
            target->item.clear();
        }
        release(); // nodes go on the render thread, with the window's context current
    }

    // The item's state, read while the main thread waits.
    void synchronize(MpvVideoItem* video)
    {
        {
            std::lock_guard guard(target->lock);
            target->item = video;
        }
        window = video->window();
        bounds = video->boundingRect();
        // Another player, or none (the picture moved to the mini player): mpv draws through one
        // render context at a time, so this one goes first.
        const std::shared_ptr<mpv_handle> wanted = video->source ? video->source->core() : nullptr;
        if (wanted != core) {
            release();
            core = wanted;
            player = video->source;
        }
        // Counted across nodes: the item keeps its count when its window makes a new one.
        video->drawn += frames;
        frames = 0;
    }

    [[nodiscard]] StateFlags changedStates() const override
    {
        return DepthState | StencilState | ScissorState | ColorState | BlendState | CullState | ViewportState | RenderTargetState;
    }
    [[nodiscard]] RenderingFlags flags() const override { return OpaqueRendering; }
    [[nodiscard]] QRectF rect() const override { return bounds; }

    void render(const RenderState*) override
    {
        // Without OpenGL (a software scene graph, say) there is no picture to draw.
        QOpenGLContext* gl = QOpenGLContext::currentContext();
        if (!core || !window || !gl)
            return;
        if (!context && !start()) {
            // Another item's context still holds the core: try again on the next frame.
            target->update();
            return;
        }
        GLint bound = 0;
        gl->functions()->glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        const QSize size = (window->size() * window->effectiveDevicePixelRatio());
        mpv_opengl_fbo fbo{bound, size.width(), size.height(), 0};
        // The window's own framebuffer has its origin at the bottom.
        int flip = static_cast<GLuint>(bound) == gl->defaultFramebufferObject() ? 1 : 0;
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_OPENGL_FBO, &fbo}, {MPV_RENDER_PARAM_FLIP_Y, &flip}, {MPV_RENDER_PARAM_INVALID, nullptr}};
        mpv_render_context_render(context, params);
        ++frames;
    }

    void releaseResources() override { release(); }

private:
    // A context freed under a playing video ends the file: the video track is switched off first
    // and the next context switches it on.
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
            context, [](void* data) { static_cast<UpdateTarget*>(data)->update(); }, target.get());
        mpv_set_property_string(core.get(), "vid", "auto");
        mpv_render_context* made = context;
        swapped = QObject::connect(
            window, &QQuickWindow::frameSwapped, window, [made] { mpv_render_context_report_swap(made); }, Qt::DirectConnection);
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
    QRectF bounds;
    QMetaObject::Connection swapped;
    int frames = 0;
};

MpvVideoItem::MpvVideoItem(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    // Frames are counted by the node and reported at the next synchronisation.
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

QSGNode* MpvVideoItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    auto* node = static_cast<MpvRenderNode*>(old);
    if (!node)
        node = new MpvRenderNode;
    node->synchronize(this);
    node->markDirty(QSGNode::DirtyMaterial);
    return node;
}

} // namespace orvelle
