#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "base/Types.h"
#include "math/Mat4.h"

namespace cocos2d {

class GLProgram;
class GLProgramState;
class Ref;
class Texture2D;

// What a batch of triangles is drawn with. Commands of equal materials that
// follow each other in drawing order are drawn in one call.
struct RenderMaterial {
    GLProgram* program = nullptr;
    // Applied (uniforms, callbacks) before the batch; null for none.
    GLProgramState* state = nullptr;
    // Bound to unit 0; null for none.
    Texture2D* texture = nullptr;
    BlendFunc blend = BlendFunc::ALPHA_PREMULTIPLIED;

    bool operator==(const RenderMaterial&) const = default;
};

// Work queued to run at its place in the drawing order: GL calls of its own
// (the renderer's vertex buffer and attributes are set up again after it).
// The callback is set once, not per frame. A command destroyed between its
// queueing and the drawing (its node freed) is skipped, not called.
class CustomCommand {
public:
    CustomCommand() = default;
    explicit CustomCommand(std::function<void()> func) { setFunc(std::move(func)); }
    // A copy is a command of its own, which the original's end leaves be.
    CustomCommand(const CustomCommand& other) : CustomCommand(other._func ? *other._func : nullptr) {}
    CustomCommand& operator=(const CustomCommand& other) {
        if (this != &other) setFunc(other._func ? *other._func : nullptr);
        return *this;
    }
    void setFunc(std::function<void()> func) {
        _func = std::make_shared<const std::function<void()>>(std::move(func));
    }
    void execute() const {
        if (_func && *_func) (*_func)();
    }

private:
    friend class Renderer;
    // The renderer holds it weakly between queueing and drawing.
    std::shared_ptr<const std::function<void()>> _func;
};

// A mesh drawn from GL buffers of its own, with its model matrix, through
// the program of `material` (whose built-in matrices get the projection and
// the model; "u_color" gets `color`), with depth.
struct MeshDraw {
    static constexpr std::size_t kMaxAttribs = 8;
    // Retained from queueing to drawing: what owns the buffers.
    Ref* owner = nullptr;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLenum primitive = 0x0004;    // GL_TRIANGLES
    GLenum indexFormat = 0x1405;  // GL_UNSIGNED_INT
    uint32_t indexCount = 0;
    int vertexSizeInBytes = 0;
    // Laid out in this order in each vertex.
    std::array<MeshVertexAttrib, kMaxAttribs> attribs{};
    std::size_t attribCount = 0;
    RenderMaterial material;
    Mat4 model;
    Color4F color = Color4F::WHITE;
    // Off: drawn as 2D is, in queue order, over what is there.
    bool depthTest = true;
    bool depthWrite = true;
    bool cullFace = true;
    GLenum cullFaceMode = 0x0405;  // GL_BACK
    // Blended meshes sort back to front, opaque ones front to back.
    bool transparent = false;
    // The distance along the drawing camera's view.
    float depth = 0.0f;
};

// Collects a frame's drawing as commands, then draws them: sorted by global
// z-order (stable, so equal orders keep the order they were queued in),
// batched by material, from one vertex buffer and one index buffer per frame.
//
// Vertices are transformed to the scene's space as they are queued and the
// projection is applied in the shaders, so that quads of any nodes batch
// together. Commands are grouped into queues: the frame's own, and one per
// render target, which is drawn where its begin stands in its parent queue.
//
// Without a GL context nothing is queued (isActive is false). What cannot be
// drawn (a non-finite transform or vertex, an unusable program or texture,
// more vertices than a frame holds, render targets nested too deep) is left
// out, with one log line per cause for the renderer's life.
class Renderer {
public:
    // The vertices one frame holds; beyond them commands are left out.
    static constexpr std::size_t kMaxVerticesPerFrame = 1u << 20;
    // Render targets nested inside each other at most.
    static constexpr int kMaxTargetDepth = 16;

    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Whether queued work will be drawn: a GL context is current.
    bool isActive() const;

    // Quads (tl, bl, tr, br each) transformed by `modelView`, their colours
    // multiplied by `tint` when given.
    void addQuads(float globalZ, const RenderMaterial& material, const V3F_C4B_T2F_Quad* quads, std::size_t count,
                  const Mat4& modelView, const Color4B* tint = nullptr);
    // Triangles given by indices into `vertices`; indices out of range leave
    // the command out.
    void addTriangles(float globalZ, const RenderMaterial& material, const V3F_C4B_T2F* vertices,
                      std::size_t vertexCount, const uint32_t* indices, std::size_t indexCount, const Mat4& modelView);
    void addCustom(float globalZ, const CustomCommand* command);
    // A mesh at `globalZ` among the other commands. Of the depth-tested
    // meshes next to each other in drawing order, the opaque ones are drawn
    // first, front to back, then the blended ones, back to front.
    void addMesh(float globalZ, const MeshDraw& mesh);

    // What is queued between these goes to the framebuffer object
    // `framebuffer` (width x height pixels), drawn with `projection` after
    // clearing it to `clearColor` when `clear` is set. Each begin needs its
    // end; an end without a begin is ignored.
    void beginRenderTarget(float globalZ, GLuint framebuffer, int width, int height, const Mat4& projection,
                           bool clear, const Color4F& clearColor);
    // What a render target's begin clears: the GL buffer bits of `mask` to
    // these values.
    struct TargetClear {
        unsigned int mask = 0;
        Color4F color;
        float depth = 1.0f;
        int stencil = 0;
    };
    void beginRenderTarget(float globalZ, GLuint framebuffer, int width, int height, const Mat4& projection,
                           const TargetClear& clear);
    void endRenderTarget();
    // Render targets open now (0 outside any).
    int getTargetDepth() const { return static_cast<int>(_openQueues.size()) - 1; }
    // The projection what is queued now is drawn with: the innermost open
    // render target's, else the frame's (the director's), so that a node
    // can leave out what falls outside the view.
    Mat4 getQueueProjection() const;
    // An orthographic projection of a target of this size, origin bottom-left.
    static Mat4 targetProjection(int width, int height);

    // What is queued between these is sorted among itself and drawn where
    // the begin stands. Nested too deep, it stays in the enclosing queue.
    void beginGroup(float globalZ);
    void endGroup() { endRenderTarget(); }

    // Clipping with stencil layer `layer` (from pushStencilLayer): what is
    // queued after beginClip marks the layer's bit where it would draw
    // (nothing is shown; with an alpha threshold below 1 only its pixels
    // of more alpha), then what follows beginClipContent draws only where
    // this layer's bit and every outer layer's are set. Inverted, the bit
    // is set where the stencil does not draw. Each begin needs its end.
    void beginClip(float globalZ, int layer, bool inverted, float alphaThreshold);
    void beginClipContent();
    void endClip();

    // Stencil bits for nested clipping: each level takes the next bit. -1
    // (logged once) when no bits are left; pop only what a push gave.
    int pushStencilLayer();
    void popStencilLayer();
    int getStencilDepth() const { return _stencilDepth; }

    // Draws the queued commands with the projection on the director's stack
    // and empties the queues. Without a context it only empties them.
    void render();
    // Drops what is queued without drawing it.
    void clear();

    // Of the last render: draw calls, and vertices drawn (six a quad).
    unsigned int getDrawnBatches() const { return _drawnBatches; }
    std::size_t getDrawnVertices() const { return _drawnVertices; }
    // The same, summed over every render since resetDrawnTotals: a frame
    // renders once per camera of its scene, and then once more.
    void resetDrawnTotals() {
        _totalBatches = 0;
        _totalVertices = 0;
    }
    unsigned int getTotalDrawnBatches() const { return _totalBatches; }
    std::size_t getTotalDrawnVertices() const { return _totalVertices; }

private:
    enum class Kind : uint8_t { kTriangles, kCustom, kTarget, kClip, kMesh };
    struct Command {
        float globalZ;
        Kind kind;
        // Triangles: the material and the index range in _indices (indices
        // already into the frame's vertices). Target: the queue it opens.
        // Clip: the clip in _clips, and the step (a ClipStep). Mesh: the
        // mesh in _meshes.
        RenderMaterial material;
        uint32_t first = 0;
        uint32_t count = 0;
        std::weak_ptr<const std::function<void()>> custom;
    };
    struct Target {
        GLuint framebuffer;
        int width;
        int height;
        Mat4 projection;
        TargetClear clear;
    };
    enum ClipStep : uint32_t { kClipStencil, kClipContent, kClipEnd };
    struct Clip {
        float globalZ;
        int layer;
        bool inverted;
        float alphaThreshold;
    };
    struct Queue {
        std::vector<Command> commands;
        // Set for a render target's queue.
        int target = -1;
    };
    // Steps of the drawing, in order, made from the sorted queues.
    struct Op {
        enum Type : uint8_t { kDraw, kCustom, kBeginTarget, kEndTarget, kClip, kMesh } type;
        uint32_t first = 0;
        uint32_t count = 0;
        RenderMaterial material;
        std::weak_ptr<const std::function<void()>> custom;
        // The render target, the clip, or the mesh.
        int target = -1;
    };
    enum Cause {
        kNonFinite,
        kTooManyVertices,
        kBadIndex,
        kUnusableProgram,
        kUnusableTexture,
        kTargetTooDeep,
        kStencilFull,
        kCauseCount,
    };

    void logOnce(Cause cause, const char* message);
    Queue& currentQueue() { return _queues[_openQueues.back()]; }
    // A new empty queue for a group or target; its index.
    uint32_t openQueue();
    // Keeps the vertices appended since `mark` unless `check`, the sum of
    // their coordinates, is not finite.
    bool keepVertices(std::size_t mark, float check);
    void queueClipStep(ClipStep step);
    void appendTriangles(float globalZ, const RenderMaterial& material, std::size_t firstIndex);
    void buildOps(int queue);
    bool prepareMaterial(const RenderMaterial& material);
    void setUpBuffers();
    // Orders each run of depth-tested meshes of a sorted queue.
    void sortMeshRuns(std::vector<Command>& commands);
    void drawMesh(const MeshDraw& mesh, const Mat4& projection);
    // One draw call of `vertices`, in the last render's figures and the totals.
    void countDrawn(std::size_t vertices) {
        ++_drawnBatches;
        _drawnVertices += vertices;
        ++_totalBatches;
        _totalVertices += vertices;
    }
    void execute(const Mat4& frameProjection);
    // activeClips: the clips begun, each with whether it is marking.
    void applyClip(const Op& op, std::vector<std::pair<int, bool>>& activeClips);
    void setStencilState(const std::vector<std::pair<int, bool>>& activeClips);

    std::vector<V3F_C4B_T2F> _vertices;
    std::vector<uint32_t> _indices;
    std::vector<uint32_t> _sortedIndices;
    // The first _queueCount are this frame's.
    std::vector<Queue> _queues;
    std::size_t _queueCount = 1;
    std::vector<Target> _targets;
    std::vector<int> _openQueues;
    std::vector<Clip> _clips;
    // The clips begun and not ended, while queueing.
    std::vector<int> _openClips;
    std::vector<Op> _ops;
    std::vector<std::size_t> _order;
    std::vector<GLProgramState*> _heldStates;
    std::vector<MeshDraw> _meshes;
    GLuint _vertexBuffer = 0;
    GLuint _indexBuffer = 0;
    unsigned int _bufferContext = 0;
    int _stencilDepth = 0;
    // Set while drawing: a callback that renders again is refused.
    bool _rendering = false;
    unsigned int _drawnBatches = 0;
    std::size_t _drawnVertices = 0;
    unsigned int _totalBatches = 0;
    std::size_t _totalVertices = 0;
    bool _logged[kCauseCount] = {};
};

} // namespace cocos2d
