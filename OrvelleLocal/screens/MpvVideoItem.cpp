#include "MpvVideoItem.h"

#include <mpv/render_gl.h>
#include <mutex>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRenderNode>

namespace orvelle {

// Shared by an item and its nodes. mpv asks for a new frame on its own threads: the request only
// posts an update to the item, which clears itself here before it goes. `holding` is the core whose
// render context a node of the item has made, read by the item to switch the video track off on
// its own thread before that context goes (libmpv takes no other calls on the render thread).
struct MpvVideoTarget
{
    std::mutex lock;
    MpvVideoItem* item = nullptr;
    mpv_handle* holding = nullptr;

    void update()
    {
        std::lock_guard guard(lock);
        if (item)
            QMetaObject::invokeMethod(item, &QQuickItem::update, Qt::QueuedConnection);
    }
};

namespace {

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
    explicit MpvRenderNode(std::shared_ptr<MpvVideoTarget> target) : target(std::move(target)) {}
    ~MpvRenderNode() override
    {
        release(); // nodes go on the render thread, with the window's context current
    }

    // The item's state, read while the main thread waits.
    void synchronize(MpvVideoItem* video)
    {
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
    // A context freed under a playing video switches the video off by force: the item switched
    // the track off before it let the core go (a window whose scene is torn down first cannot),
    // and the player switches it on once the next context exists.
    void release()
    {
        if (!context)
            return;
        QObject::disconnect(swapped);
        mpv_render_context_free(context);
        context = nullptr;
        std::lock_guard guard(target->lock);
        target->holding = nullptr;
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
            context, [](void* data) { static_cast<MpvVideoTarget*>(data)->update(); }, target.get());
        {
            std::lock_guard guard(target->lock);
            target->holding = core.get();
        }
        mpv_render_context* made = context;
        swapped = QObject::connect(
            window, &QQuickWindow::frameSwapped, window, [made] { mpv_render_context_report_swap(made); }, Qt::DirectConnection);
        // The player may show its video and load its item now; it lives on the main thread.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [source = player] {
                if (source)
                    source->renderReady();
            },
            Qt::QueuedConnection);
        return true;
    }

    std::shared_ptr<MpvVideoTarget> target;
    std::shared_ptr<mpv_handle> core;
    QPointer<MpvPlayer> player;
    mpv_render_context* context = nullptr;
    QQuickWindow* window = nullptr;
    QRectF bounds;
    QMetaObject::Connection swapped;
    int frames = 0;
};

MpvVideoItem::MpvVideoItem(QQuickItem* parent) : QQuickItem(parent), target(std::make_shared<MpvVideoTarget>())
{
    target->item = this;
    setFlag(ItemHasContents);
    // Frames are counted by the node and reported at the next synchronisation.
    connect(this, &QQuickItem::windowChanged, this, [this](QQuickWindow* window) {
        if (window)
            connect(window, &QQuickWindow::afterSynchronizing, this, &MpvVideoItem::framesChanged, Qt::QueuedConnection);
    });
}

MpvVideoItem::~MpvVideoItem()
{
    letGo();
    std::lock_guard guard(target->lock);
    target->item = nullptr;
}

void MpvVideoItem::letGo()
{
    if (!source)
        return;
    bool held = false;
    {
        std::lock_guard guard(target->lock);
        held = target->holding && target->holding == source->core().get();
    }
    // Not under the lock: mpv's threads take it to ask for frames while the track is switched.
    if (held)
        source->renderGone();
}

void MpvVideoItem::releaseResources()
{
    letGo(); // the window's scene goes, this item's node and its render context with it
}

void MpvVideoItem::setPlayer(MpvPlayer* player)
{
    if (source == player)
        return;
    letGo();
    source = player;
    emit playerChanged();
    update();
}

QSGNode* MpvVideoItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    auto* node = static_cast<MpvRenderNode*>(old);
    if (!node)
        node = new MpvRenderNode(target);
    node->synchronize(this);
    node->markDirty(QSGNode::DirtyMaterial);
    return node;
}

} // namespace orvelle
