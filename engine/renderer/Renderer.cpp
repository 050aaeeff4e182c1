/*
 * Turns the sprites, meshes, callbacks, render targets and clips queued during a frame into an
 * ordered run of OpenGL calls. The add and begin functions append to shared arrays of vertices,
 * indices, meshes, targets and clips, and put commands that refer to them by index in the queue on
 * top of _openQueues. render() has buildOps sort each queue and flatten the tree of queues into
 * _ops and _sortedIndices, execute upload and run them, and clear empty the arrays for the next
 * frame. Begins and ends must nest, since an end closes whatever was opened last.
 */
#include "renderer/Renderer.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "base/Console.h"
#include "base/DirectorProtocol.h"
#include "base/Ref.h"
#include "renderer/GLProgram.h"
#include "renderer/GLProgramState.h"
#include "renderer/GLStateCache.h"
#include "renderer/Texture2D.h"

namespace cocos2d {

namespace {

// A vertex moved by an affine model-view; the sum of its coordinates is
// added to `check`, which ends non-finite when any coordinate was.
inline void place(V3F_C4B_T2F& out, const V3F_C4B_T2F& in, const float* m, float& check) {
    const float x = in.vertices.x, y = in.vertices.y, z = in.vertices.z;
    // The matrix is column-major with its translation in m[12] to m[14], and the bottom row is
    // left out because w is taken as 1. With m[0] = 3, m[12] = 10 and the other terms of the row
    // 0, an x of 2 becomes 16.
    out.vertices.x = m[0] * x + m[4] * y + m[8] * z + m[12];
    out.vertices.y = m[1] * x + m[5] * y + m[9] * z + m[13];
    out.vertices.z = m[2] * x + m[6] * y + m[10] * z + m[14];
    // No later addition can turn an infinity or a NaN back into a finite number, so one test after
    // the loop covers the whole batch.
    check += out.vertices.x + out.vertices.y + out.vertices.z;
    out.colors = in.colors;
    out.texCoords = in.texCoords;
}

// Multiplies two channels as fractions of 255, rounded to nearest. The product is computed as int,
// so it cannot overflow a byte: 128 by 128 gives (16384 + 127) / 255 = 64, and a factor of 255
// leaves the other value as it was.
inline GLubyte scaled(GLubyte a, GLubyte b) { return static_cast<GLubyte>((a * b + 127) / 255); }

inline void tintColor(Color4B& color, const Color4B& tint) {
    color.r = scaled(color.r, tint.r);
    color.g = scaled(color.g, tint.g);
    color.b = scaled(color.b, tint.b);
    color.a = scaled(color.a, tint.a);
}

} // namespace

// Queue 0 is the frame's own and is open from the start, so currentQueue() has a queue to return
// even outside any target or group.
Renderer::Renderer() {
    _queues.resize(1);
    _openQueues.push_back(0);
}

// Hands out an index, not a reference, because emplace_back may move the queues. For the same
// reason a reference from currentQueue() must not be kept across this call.
uint32_t Renderer::openQueue() {
    // Queues of earlier frames are taken again with the room they had.
    if (_queueCount == _queues.size()) _queues.emplace_back();
    Queue& queue = _queues[_queueCount];
    queue.commands.clear();
    // A reused queue may still carry the target of an earlier frame. Left in place, it would make
    // a group be drawn as a render target.
    queue.target = -1;
    return static_cast<uint32_t>(_queueCount++);
}

Renderer::~Renderer() {
    clear();
    // Buffers of a context that is gone went with it.
    if (_bufferContext && _bufferContext == GL::contextId()) {
        // Buffer names mean something only in the context that made them; deleted in another, the
        // same numbers could name buffers that belong to someone else.
        glDeleteBuffers(1, &_vertexBuffer);
        glDeleteBuffers(1, &_indexBuffer);
    }
}

bool Renderer::isActive() const { return GL::contextId() != 0; }

void Renderer::logOnce(Cause cause, const char* message) {
    if (_logged[cause]) return;
    _logged[cause] = true;
    log("Renderer: %s", message);
}

void Renderer::addQuads(float globalZ, const RenderMaterial& material, const V3F_C4B_T2F_Quad* quads,
                        std::size_t count, const Mat4& modelView, const Color4B* tint) {
    if (!quads || count == 0 || !isActive()) return;
    // Dividing the room left, not multiplying count, keeps a huge count from overflowing. With
    // 1048570 vertices stored there is room for 6, so one quad fits and a call with two is left
    // out whole.
    if (count > (kMaxVerticesPerFrame - _vertices.size()) / 4) {
        logOnce(kTooManyVertices, "a frame holds at most 1048576 vertices: the rest is not drawn");
        return;
    }
    // Where this call's vertices begin. It is the base for the indices below and the size to fall
    // back to if the batch is refused.
    const std::size_t mark = _vertices.size();
    _vertices.resize(mark + count * 4);
    V3F_C4B_T2F* out = _vertices.data() + mark;
    const float* m = modelView.m;
    float check = 0.0f;
    for (std::size_t q = 0; q < count; ++q, out += 4) {
        const V3F_C4B_T2F_Quad& quad = quads[q];
        place(out[0], quad.tl, m, check);
        place(out[1], quad.bl, m, check);
        place(out[2], quad.tr, m, check);
        place(out[3], quad.br, m, check);
        if (tint)
            for (int i = 0; i < 4; ++i) tintColor(out[i].colors, *tint);
    }
    // Tested before any index is added, so that no index is left pointing at vertices that were
    // taken back.
    if (!keepVertices(mark, check)) return;
    const std::size_t firstIndex = _indices.size();
    _indices.resize(firstIndex + count * 6);
    uint32_t* index = _indices.data() + firstIndex;
    for (std::size_t q = 0; q < count; ++q, index += 6) {
        // tl bl tr, then br tr bl.
        const auto base = static_cast<uint32_t>(mark + q * 4);
        // The indices count from the start of the frame's vertices, which lets quads of different
        // nodes share one draw call. With mark 8, the second quad has base 12 and gets 12 13 14,
        // 15 14 13.
        index[0] = base;
        index[1] = base + 1;
        index[2] = base + 2;
        index[3] = base + 3;
        index[4] = base + 2;
        index[5] = base + 1;
    }
    appendTriangles(globalZ, material, firstIndex);
}

// Takes back the whole batch, not just the bad vertex. It relies on the batch being the last thing
// appended to _vertices.
bool Renderer::keepVertices(std::size_t mark, float check) {
    if (std::isfinite(check)) return true;
    _vertices.resize(mark);
    logOnce(kNonFinite, "a node with a non-finite position, scale, size or transform is not drawn");
    return false;
}

void Renderer::addTriangles(float globalZ, const RenderMaterial& material, const V3F_C4B_T2F* vertices,
                            std::size_t vertexCount, const uint32_t* indices, std::size_t indexCount,
                            const Mat4& modelView) {
    if (!vertices || !indices || vertexCount == 0 || indexCount < 3 || !isActive()) return;
    if (vertexCount > kMaxVerticesPerFrame - _vertices.size()) {
        logOnce(kTooManyVertices, "a frame holds at most 1048576 vertices: the rest is not drawn");
        return;
    }
    // Drops a trailing partial triangle: 7 indices become 6. The one cut off is not range-checked
    // either.
    indexCount -= indexCount % 3;
    // All indices are checked before anything is appended, so this return has nothing to undo.
    for (std::size_t i = 0; i < indexCount; ++i)
        if (indices[i] >= vertexCount) {
            logOnce(kBadIndex, "triangles with an index past their vertices are not drawn");
            return;
        }
    const std::size_t mark = _vertices.size();
    _vertices.resize(mark + vertexCount);
    float check = 0.0f;
    for (std::size_t i = 0; i < vertexCount; ++i) place(_vertices[mark + i], vertices[i], modelView.m, check);
    if (!keepVertices(mark, check)) return;
    const std::size_t firstIndex = _indices.size();
    _indices.resize(firstIndex + indexCount);
    // The caller's indices count from its own first vertex; adding mark moves them to where the
    // vertices now lie in the frame's array.
    for (std::size_t i = 0; i < indexCount; ++i) _indices[firstIndex + i] = static_cast<uint32_t>(mark + indices[i]);
    appendTriangles(globalZ, material, firstIndex);
}

// Expects the new indices to be at the end of _indices already, from firstIndex on, and works out
// their count from that. Either widens the queue's last command or adds a new one.
void Renderer::appendTriangles(float globalZ, const RenderMaterial& material, std::size_t firstIndex) {
    // The sort needs comparable values: a NaN is neither less than nor greater than any number,
    // which would break the ordering std::stable_sort relies on. The other queueing functions
    // replace it with 0 for the same reason.
    if (!std::isfinite(globalZ)) {
        logOnce(kNonFinite, "a node with a non-finite position, scale, size or transform is not drawn");
        globalZ = 0.0f;
    }
    const auto first = static_cast<uint32_t>(firstIndex);
    const auto count = static_cast<uint32_t>(_indices.size() - firstIndex);
    std::vector<Command>& commands = currentQueue().commands;
    // Runs of one material at one z-order stay one command, so that sorting
    // a frame of many sprites costs little.
    if (!commands.empty()) {
        // The ranges must touch as well as the materials match. A command over indices 0 to 5
        // grows to 12 when the next quad starts at 6. If a target of no size took 6 to 11 in
        // between, it left no command here, but the next quad starts at 12 and must not be joined,
        // or the hidden quad would be drawn.
        Command& last = commands.back();
        if (last.kind == Kind::kTriangles && last.globalZ == globalZ && last.material == material &&
            last.first + last.count == first) {
            last.count += count;
            return;
        }
    }
    // One retain for each new command, paid back by clear(). Draws merged above need none, as the
    // command they join already holds the same state.
    if (material.state) {
        material.state->retain();
        _heldStates.push_back(material.state);
    }
    commands.push_back(Command{globalZ, Kind::kTriangles, material, first, count, {}});
}

void Renderer::addCustom(float globalZ, const CustomCommand* command) {
    if (!command || !command->_func || !isActive()) return;
    if (!std::isfinite(globalZ)) globalZ = 0.0f;
    // Only a weak reference is stored, so queueing does not keep the callback alive; execute()
    // locks it when its turn comes.
    currentQueue().commands.push_back(Command{globalZ, Kind::kCustom, RenderMaterial{}, 0, 0, command->_func});
}

// Keeps a copy of the mesh in _meshes and queues only its index. The command's own material stays
// empty, since the mesh carries the one it is drawn with.
void Renderer::addMesh(float globalZ, const MeshDraw& mesh) {
    if (!isActive() || !mesh.vertexBuffer || !mesh.indexBuffer || mesh.indexCount == 0 ||
        mesh.attribCount > MeshDraw::kMaxAttribs)
        return;
    if (!std::isfinite(globalZ)) globalZ = 0.0f;
    const auto index = static_cast<uint32_t>(_meshes.size());
    _meshes.push_back(mesh);
    // The depth is a sort key in sortMeshRuns, where a NaN would break the ordering just as it
    // would in globalZ.
    if (!std::isfinite(_meshes.back().depth)) _meshes.back().depth = 0.0f;
    // Both retains are matched by the releases in clear(), which runs whether the mesh was drawn,
    // skipped or dropped.
    if (mesh.owner) mesh.owner->retain();
    if (mesh.material.state) mesh.material.state->retain();
    currentQueue().commands.push_back(Command{globalZ, Kind::kMesh, RenderMaterial{}, index, 0, {}});
}

Mat4 Renderer::targetProjection(int width, int height) {
    Mat4 projection;
    Mat4::createOrthographicOffCenter(0, static_cast<float>(width), 0, static_cast<float>(height), -1024, 1024,
                                      &projection);
    return projection;
}

void Renderer::beginRenderTarget(float globalZ, GLuint framebuffer, int width, int height, const Mat4& projection,
                                 bool clear, const Color4F& clearColor) {
    const unsigned int all = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    beginRenderTarget(globalZ, framebuffer, width, height, projection, TargetClear{clear ? all : 0, clearColor});
}

void Renderer::beginRenderTarget(float globalZ, GLuint framebuffer, int width, int height, const Mat4& projection,
                                 const TargetClear& clear) {
    if (!std::isfinite(globalZ)) globalZ = 0.0f;
    // A queue is opened even for a target that will not be drawn, so that its contents have
    // somewhere to go and the matching end has something to close.
    const uint32_t queue = openQueue();
    // One too deep, or of no size, collects its commands but is never drawn.
    bool drawn = width > 0 && height > 0;
    // _openQueues includes the frame's queue, so a size of 17 means 16 levels are open and this
    // would be the 17th. Groups count towards the limit too.
    if (static_cast<int>(_openQueues.size()) > kMaxTargetDepth) {
        logOnce(kTargetTooDeep, "render targets nested more than 16 deep are not drawn");
        drawn = false;
    }
    if (drawn) {
        _queues[queue].target = static_cast<int>(_targets.size());
        _targets.push_back(Target{framebuffer, width, height, projection, clear});
        // The new queue is not on the stack yet, so this command lands in the parent, where it
        // marks the place the target is drawn.
        currentQueue().commands.push_back(Command{globalZ, Kind::kTarget, RenderMaterial{}, queue, 0, {}});
    }
    _openQueues.push_back(static_cast<int>(queue));
}

Mat4 Renderer::getQueueProjection() const {
    // Searches from the innermost queue outwards. Groups and undrawn targets have target -1 and
    // are passed over, so a group inside a render target answers with that target's projection.
    for (auto queue = _openQueues.rbegin(); queue != _openQueues.rend(); ++queue)
        if (const int target = _queues[static_cast<std::size_t>(*queue)].target; target >= 0)
            return _targets[static_cast<std::size_t>(target)].projection;
    DirectorProtocol* director = DirectorProtocol::current();
    return director ? director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION) : Mat4::IDENTITY;
}

void Renderer::endRenderTarget() {
    // The frame's queue at the bottom is never popped, which makes an end without a begin harmless
    // to currentQueue().
    if (_openQueues.size() > 1) _openQueues.pop_back();
}

void Renderer::beginGroup(float globalZ) {
    if (!std::isfinite(globalZ)) globalZ = 0.0f;
    if (static_cast<int>(_openQueues.size()) > kMaxTargetDepth) {
        // Pushes the enclosing queue a second time, so that the matching endGroup pops this entry
        // and not the enclosing queue's own.
        _openQueues.push_back(_openQueues.back());
        return;
    }
    const uint32_t queue = openQueue();
    // The queue's target stays -1, which is how buildOps tells a group from a render target
    // although both use Kind::kTarget.
    currentQueue().commands.push_back(Command{globalZ, Kind::kTarget, RenderMaterial{}, queue, 0, {}});
    _openQueues.push_back(static_cast<int>(queue));
}

// A clip is a group holding its begin, the stencil's group, its content
// step, the content's group and its end, all at the clip's z-order, so
// that sorting keeps them in this order whatever the z-orders inside.
void Renderer::beginClip(float globalZ, int layer, bool inverted, float alphaThreshold) {
    if (!std::isfinite(globalZ)) globalZ = 0.0f;
    const auto clip = static_cast<uint32_t>(_clips.size());
    // The z-order is stored with the clip because the later steps are queued by calls that are not
    // given it again.
    _clips.push_back(Clip{globalZ, layer, inverted, alphaThreshold});
    _openClips.push_back(static_cast<int>(clip));
    beginGroup(globalZ);
    currentQueue().commands.push_back(Command{globalZ, Kind::kClip, RenderMaterial{}, clip, kClipStencil, {}});
    // Two groups are now open: the outer one holds the clip's steps and this one collects the
    // stencil's drawing. queueClipStep closes only the inner one.
    beginGroup(globalZ);
}

// Closes the open clip's group in hand and queues its next step.
void Renderer::queueClipStep(ClipStep step) {
    const auto clip = static_cast<uint32_t>(_openClips.back());
    // The inner group must be closed first, so that the step goes to the clip's outer group, after
    // the drawing it follows.
    endGroup();
    currentQueue().commands.push_back(Command{_clips[clip].globalZ, Kind::kClip, RenderMaterial{}, clip, step, {}});
}

void Renderer::beginClipContent() {
    if (_openClips.empty()) return;
    queueClipStep(kClipContent);
    beginGroup(_clips[static_cast<std::size_t>(_openClips.back())].globalZ);
}

void Renderer::endClip() {
    if (_openClips.empty()) return;
    queueClipStep(kClipEnd);
    // queueClipStep closed the content's group; this closes the clip's outer one, so later
    // commands go to the queue that was open before beginClip.
    endGroup();
    _openClips.pop_back();
}

// Layers are handed out from 0 up, so 8 stencil bits give layers 0 to 7 and the next push gets -1.
// Without a context bits stays 0 and the answer is -1 as well.
int Renderer::pushStencilLayer() {
    GLint bits = 0;
    if (isActive()) glGetIntegerv(GL_STENCIL_BITS, &bits);
    if (_stencilDepth >= bits) {
        logOnce(kStencilFull, "clipping nested deeper than the stencil buffer's bits is not clipped further");
        return -1;
    }
    return _stencilDepth++;
}

void Renderer::popStencilLayer() {
    if (_stencilDepth > 0) --_stencilDepth;
}

void Renderer::clear() {
    _queues[0].commands.clear();
    // Only the count goes back to the frame's one queue. The others keep their old commands until
    // openQueue takes and empties them.
    _queueCount = 1;
    _openQueues.assign(1, 0);
    _targets.clear();
    _clips.clear();
    _openClips.clear();
    _vertices.clear();
    _indices.clear();
    std::vector<MeshDraw> meshes;
    // Swapped out before anything is released, since the end of an owner may run code that queues
    // meshes; those then go to a fresh list and do not disturb this loop.
    meshes.swap(_meshes);
    for (MeshDraw& mesh : meshes) {
        if (mesh.owner) mesh.owner->release();
        if (mesh.material.state) mesh.material.state->release();
    }
    meshes.clear();
    if (_meshes.empty()) _meshes.swap(meshes);
    // Released from a list of their own: a release may end in code that
    // queues again. The list's room is kept for the next frame.
    std::vector<GLProgramState*> held;
    held.swap(_heldStates);
    for (GLProgramState* state : held) state->release();
    held.clear();
    // The emptied list is handed back for its capacity only if nothing was queued during the
    // releases; otherwise the swap would throw the new entries away.
    if (_heldStates.empty()) _heldStates.swap(held);
}

// Sorts one queue and appends its steps to _ops, calling itself for each queue opened inside it. A
// nested queue is thus placed as a whole by its own command's z-order, whatever the z-orders
// within it.
void Renderer::buildOps(int queueIndex) {
    std::vector<Command>& commands = _queues[static_cast<std::size_t>(queueIndex)].commands;
    auto byZ = [](const Command& a, const Command& b) { return a.globalZ < b.globalZ; };
    // A queue already in order skips the stable sort, which may allocate a buffer of its own.
    if (!std::is_sorted(commands.begin(), commands.end(), byZ))
        std::stable_sort(commands.begin(), commands.end(), byZ);
    if (!_meshes.empty()) sortMeshRuns(commands);
    for (const Command& command : commands) {
        switch (command.kind) {
        case Kind::kTriangles: {
            const auto start = static_cast<uint32_t>(_sortedIndices.size());
            // Copying the indices in drawing order makes neighbours contiguous. Take red at z 0,
            // blue at z 1 and red at z 0, a quad each, at 0, 6 and 12 in _indices. Sorted, the
            // reds land at 0 and 6 here and become one draw of 12 indices, followed by blue.
            _sortedIndices.insert(_sortedIndices.end(), _indices.begin() + command.first,
                                  _indices.begin() + command.first + command.count);
            if (!_ops.empty()) {
                Op& last = _ops.back();
                if (last.type == Op::kDraw && last.material == command.material && last.first + last.count == start) {
                    last.count += command.count;
                    break;
                }
            }
            _ops.push_back(Op{Op::kDraw, start, command.count, command.material, {}, -1});
            break;
        }
        case Kind::kCustom:
            _ops.push_back(Op{Op::kCustom, 0, 0, RenderMaterial{}, command.custom, -1});
            break;
        case Kind::kTarget: {
            const int queue = static_cast<int>(command.first);
            const int target = _queues[command.first].target;
            // A group: drawn in place.
            if (target < 0) {
                // The steps go to the same _ops list, so triangles at the edge of a group can
                // still join a draw of the same material outside it.
                buildOps(queue);
                break;
            }
            _ops.push_back(Op{Op::kBeginTarget, 0, 0, RenderMaterial{}, {}, target});
            buildOps(queue);
            _ops.push_back(Op{Op::kEndTarget, 0, 0, RenderMaterial{}, {}, target});
            break;
        }
        case Kind::kClip:
            _ops.push_back(Op{Op::kClip, 0, command.count, RenderMaterial{}, {}, static_cast<int>(command.first)});
            break;
        case Kind::kMesh:
            _ops.push_back(Op{Op::kMesh, 0, 0, RenderMaterial{}, {}, static_cast<int>(command.first)});
            break;
        }
    }
}

// Runs after the z-order sort and reorders only within stretches of depth-tested meshes at one
// z-order. Any other command ends a stretch, so a mesh never moves past a sprite, callback or clip
// step.
void Renderer::sortMeshRuns(std::vector<Command>& commands) {
    auto depthTested = [this](const Command& c) { return c.kind == Kind::kMesh && _meshes[c.first].depthTest; };
    auto inOrder = [this](const Command& a, const Command& b) {
        const MeshDraw& x = _meshes[a.first];
        const MeshDraw& y = _meshes[b.first];
        // Opaque meshes come first so that the blended ones mix with what is behind them. Opaque
        // depths 5 and 2 with blended depths 3 and 8 are drawn as 2, 5, then 8, 3.
        if (x.transparent != y.transparent) return !x.transparent;
        return x.transparent ? x.depth > y.depth : x.depth < y.depth;
    };
    for (auto it = commands.begin(); it != commands.end();) {
        if (!depthTested(*it)) {
            ++it;
            continue;
        }
        auto end = it;
        while (end != commands.end() && depthTested(*end) && end->globalZ == it->globalZ) ++end;
        // The command at it passes both tests of the loop above, so end lies beyond it and the
        // outer loop always advances.
        std::stable_sort(it, end, inOrder);
        it = end;
    }
}

// Sets everything the mesh needs and restores nothing: leaveMeshState in execute() does that
// before the next step of another kind. The caller must have passed the material through
// prepareMaterial, as the program is used unchecked.
void Renderer::drawMesh(const MeshDraw& mesh, const Mat4& projection) {
    GLProgram* program = mesh.material.program;
    program->use();
    program->setUniformsForBuiltins(projection, mesh.model);
    if (mesh.material.state) mesh.material.state->applyUniforms();
    // Set after the state's uniforms, so the mesh's colour has the last word on u_color. A program
    // without that uniform gives a negative location and is left alone.
    if (GLint color = program->getUniformLocationForName("u_color"); color >= 0)
        glUniform4f(color, mesh.color.r, mesh.color.g, mesh.color.b, mesh.color.a);
    GL::bindTexture2DN(0, mesh.material.texture ? mesh.material.texture->getName() : 0);
    glBlendFunc(mesh.material.blend.src, mesh.material.blend.dst);
    if (mesh.depthTest) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(mesh.depthWrite ? GL_TRUE : GL_FALSE);
    } else {
        // With the depth test off GL does not write depth either, so depthWrite has no effect on
        // such a mesh.
        glDisable(GL_DEPTH_TEST);
    }
    if (mesh.cullFace) {
        glEnable(GL_CULL_FACE);
        glCullFace(mesh.cullFaceMode);
    } else {
        glDisable(GL_CULL_FACE);
    }
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
    uint32_t flags = 0;
    std::size_t offset = 0;
    for (std::size_t i = 0; i < mesh.attribCount; ++i) {
        const MeshVertexAttrib& attrib = mesh.attribs[i];
        if (attrib.vertexAttrib >= 0 && attrib.vertexAttrib < GLProgram::VERTEX_ATTRIB_MAX) {
            glVertexAttribPointer(static_cast<GLuint>(attrib.vertexAttrib), attrib.size, attrib.type, GL_FALSE,
                                  mesh.vertexSizeInBytes, reinterpret_cast<const void*>(offset));
            flags |= 1u << attrib.vertexAttrib;
        }
        // Advances past attributes that were not bound too, because their bytes are still in the
        // vertex and the next one lies behind them.
        offset += static_cast<std::size_t>(attrib.attribSizeBytes);
    }
    GL::enableVertexAttribs(flags);
    glDrawElements(mesh.primitive, static_cast<GLsizei>(mesh.indexCount), mesh.indexFormat, nullptr);
    countDrawn(mesh.indexCount);
}

void Renderer::setUpBuffers() {
    // The vertex buffer has to be bound before the pointers are set: glVertexAttribPointer records
    // the buffer bound at that moment.
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    constexpr auto stride = static_cast<GLsizei>(sizeof(V3F_C4B_T2F));
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(V3F_C4B_T2F, vertices)));
    // Normalized, so that a colour byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(V3F_C4B_T2F, colors)));
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(V3F_C4B_T2F, texCoords)));
    GL::enableVertexAttribs(VERTEX_ATTRIB_FLAG_POS_COLOR_TEX);
}

// Only checks that the material can be drawn with; the callers bind it. A null texture passes and
// leads to texture name 0 being bound, while a null program is refused.
bool Renderer::prepareMaterial(const RenderMaterial& material) {
    if (!material.program || !material.program->isUsable()) {
        logOnce(kUnusableProgram, "a node whose shader program is missing or not linked is not drawn");
        return false;
    }
    if (material.texture && !material.texture->isDrawable()) {
        logOnce(kUnusableTexture, "a node whose texture is empty or not uploaded is not drawn");
        return false;
    }
    return true;
}

void Renderer::render() {
    _drawnBatches = 0;
    _drawnVertices = 0;
    // A callback of a program state or custom command that renders again
    // would draw a frame inside this one. Another renderer (a render
    // texture's) may draw meanwhile.
    if (_rendering) return;
    if (!isActive()) {
        clear();
        return;
    }
    _rendering = true;
    DirectorProtocol* director = DirectorProtocol::current();
    Mat4 projection = director ? director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION) : Mat4::IDENTITY;
    _ops.clear();
    _sortedIndices.clear();
    buildOps(0);
    if (!_ops.empty()) execute(projection);
    _ops.clear();
    // Runs while _rendering is still set, so a release that ends in code calling render() on this
    // renderer is turned away.
    clear();
    _rendering = false;
}

void Renderer::execute(const Mat4& frameProjection) {
    // Buffers are made at the first drawing and again whenever the context differs from the one
    // they were made in, since names from another context cannot be relied on here.
    if (_bufferContext != GL::contextId()) {
        glGenBuffers(1, &_vertexBuffer);
        glGenBuffers(1, &_indexBuffer);
        _bufferContext = GL::contextId();
    }
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(V3F_C4B_T2F)), _vertices.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(_sortedIndices.size() * sizeof(uint32_t)),
                 _sortedIndices.data(), GL_STREAM_DRAW);
    setUpBuffers();
    glEnable(GL_BLEND);

    std::vector<std::pair<int, bool>> activeClips;
    struct Saved {
        GLint framebuffer;
        GLint viewport[4];
        GLfloat clearColor[4];
        GLfloat clearDepth;
        GLint clearStencil;
        Mat4 projection;
    };
    std::vector<Saved> saved;
    // The framebuffer, viewport and clear values GL holds now, while `known`:
    // read from GL at the first target, and again after a custom command
    // (it may have changed them), else followed as they are set here.
    Saved now;
    bool known = false;
    Mat4 projection = frameProjection;
    // The material GL is set up for, or null when it must be applied again. Whatever changes the
    // program, texture, blending or projection has to reset it. It points into _ops, which must
    // not change during the loop.
    const RenderMaterial* current = nullptr;
    // Meshes leave depth, culling and buffers of their own set: the 2D
    // drawing after them gets back what it had.
    const GLboolean depthTestBefore = glIsEnabled(GL_DEPTH_TEST);
    bool meshState = false;
    auto leaveMeshState = [&] {
        if (!meshState) return;
        meshState = false;
        if (depthTestBefore)
            glEnable(GL_DEPTH_TEST);
        else
            glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glDisable(GL_CULL_FACE);
        setUpBuffers();
        current = nullptr;
    };
    for (const Op& op : _ops) {
        if (op.type == Op::kMesh) {
            const MeshDraw& mesh = _meshes[static_cast<std::size_t>(op.target)];
            if (!prepareMaterial(mesh.material)) continue;
            meshState = true;
            current = nullptr;
            drawMesh(mesh, projection);
            continue;
        }
        // Meshes in a row skip this and the state is put back once after them. It must come before
        // a target begins, because glClear clears depth only while the depth mask is on.
        leaveMeshState();
        switch (op.type) {
        case Op::kDraw: {
            if (!current || !(*current == op.material)) {
                current = nullptr;
                // current is already null here, so the next draw applies its material afresh and
                // does not trust a batch that was skipped.
                if (!prepareMaterial(op.material)) continue;
                GLProgram* program = op.material.program;
                program->use();
                // The vertices were moved to scene space when they were queued, so the model
                // matrix is the identity; a node's matrix here would be applied twice.
                program->setUniformsForBuiltins(projection, Mat4::IDENTITY);
                if (op.material.state) op.material.state->applyUniforms();
                GL::bindTexture2DN(0, op.material.texture ? op.material.texture->getName() : 0);
                glBlendFunc(op.material.blend.src, op.material.blend.dst);
                current = &op.material;
            }
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(op.count), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(static_cast<std::size_t>(op.first) * sizeof(uint32_t)));
            countDrawn(op.count);
            break;
        }
        case Op::kCustom:
            // Held while it runs: it may free its own node.
            if (auto func = op.custom.lock(); func && *func) (*func)();
            // It may have changed any of it, the program in use and the
            // attribute arrays behind the state cache's back among it.
            GL::invalidateStateCache();
            setUpBuffers();
            glEnable(GL_BLEND);
            current = nullptr;
            known = false;
            break;
        case Op::kClip:
            applyClip(op, activeClips);
            // Clearing a clip's stencil leaves the stencil clear value at 0.
            if (op.count == kClipStencil) now.clearStencil = 0;
            break;
        case Op::kBeginTarget: {
            const Target& target = _targets[static_cast<std::size_t>(op.target)];
            if (!known) {
                glGetIntegerv(GL_FRAMEBUFFER_BINDING, &now.framebuffer);
                glGetIntegerv(GL_VIEWPORT, now.viewport);
                glGetFloatv(GL_COLOR_CLEAR_VALUE, now.clearColor);
                glGetFloatv(GL_DEPTH_CLEAR_VALUE, &now.clearDepth);
                glGetIntegerv(GL_STENCIL_CLEAR_VALUE, &now.clearStencil);
                known = true;
            }
            // The projection is kept in its own variable while drawing and joins the record only
            // when saved, so that the end of the target can bring it back.
            now.projection = projection;
            saved.push_back(now);
            glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
            glViewport(0, 0, target.width, target.height);
            now.framebuffer = static_cast<GLint>(target.framebuffer);
            now.viewport[0] = now.viewport[1] = 0;
            now.viewport[2] = target.width;
            now.viewport[3] = target.height;
            if (const TargetClear& clear = target.clear; clear.mask) {
                glClearColor(clear.color.r, clear.color.g, clear.color.b, clear.color.a);
                glClearDepthf(clear.depth);
                glClearStencil(clear.stencil);
                glClear(clear.mask);
                // GL clamps them again when they are set back.
                now.clearColor[0] = clear.color.r;
                now.clearColor[1] = clear.color.g;
                now.clearColor[2] = clear.color.b;
                now.clearColor[3] = clear.color.a;
                now.clearDepth = clear.depth;
                now.clearStencil = clear.stencil;
            }
            projection = target.projection;
            // The built-in uniforms still hold the outer projection; forgetting the material makes
            // the next draw upload the target's.
            current = nullptr;
            break;
        }
        case Op::kMesh:
            break;
        case Op::kEndTarget: {
            // Targets nest, so the top of the stack is the state from just before the matching
            // begin, which may itself be that of an outer target.
            const Saved& state = saved.back();
            GL::bindFramebuffer(static_cast<GLuint>(state.framebuffer));
            glViewport(state.viewport[0], state.viewport[1], state.viewport[2], state.viewport[3]);
            glClearColor(state.clearColor[0], state.clearColor[1], state.clearColor[2], state.clearColor[3]);
            glClearDepthf(state.clearDepth);
            glClearStencil(state.clearStencil);
            projection = state.projection;
            // All of it was just set: GL holds it now.
            now = state;
            known = true;
            saved.pop_back();
            current = nullptr;
            break;
        }
        }
    }
    // When the last step was a mesh, no later step has put its state back.
    leaveMeshState();
    if (!activeClips.empty()) setStencilState({});
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void Renderer::applyClip(const Op& op, std::vector<std::pair<int, bool>>& activeClips) {
    const Clip& clip = _clips[static_cast<std::size_t>(op.target)];
    switch (op.count) {
    case kClipStencil: {
        // Starts out marking: until the content step, drawing goes into the stencil bit and not to
        // the screen.
        activeClips.emplace_back(op.target, true);
        const GLuint bit = 1u << clip.layer;
        // The mask also limits glClear, so only this layer's bit is reset and the bits of outer
        // clips survive. Inverted, the bit starts set and the stencil's drawing takes it away.
        glStencilMask(bit);
        glClearStencil(clip.inverted ? static_cast<GLint>(bit) : 0);
        glClear(GL_STENCIL_BUFFER_BIT);
        glClearStencil(0);
        break;
    }
    case kClipContent:
        if (!activeClips.empty()) activeClips.back().second = false;
        break;
    case kClipEnd:
        // The clip outside becomes the innermost again, and the call below restores its state,
        // marking or not.
        if (!activeClips.empty()) activeClips.pop_back();
        break;
    }
    setStencilState(activeClips);
}

void Renderer::setStencilState(const std::vector<std::pair<int, bool>>& activeClips) {
    if (activeClips.empty()) {
        glDisable(GL_ALPHA_TEST);
        glDisable(GL_STENCIL_TEST);
        glStencilMask(~0u);
        return;
    }
    auto layerBits = [](int layer) {
        // This layer's bit and all lower ones: layer 2 gives 4 | 3 = 7.
        const GLuint bit = 1u << layer;
        return bit | (bit - 1);
    };
    // What draws now marks the innermost clip that is marking, if any: its
    // stencil, and the content of clips inside that stencil.
    const Clip* marking = nullptr;
    // Goes from the innermost clip outwards and stops at the first one that is marking.
    for (auto it = activeClips.rbegin(); it != activeClips.rend() && !marking; ++it)
        if (it->second) marking = &_clips[static_cast<std::size_t>(it->first)];
    const Clip& top = _clips[static_cast<std::size_t>(activeClips.back().first)];
    glEnable(GL_STENCIL_TEST);
    // The alpha test comes before the stencil test, so fragments at or below the threshold are
    // dropped before they can mark. At 1 or more the test is off and the whole shape marks.
    if (marking && marking->alphaThreshold < 1.0f) {
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, marking->alphaThreshold);
    } else {
        glDisable(GL_ALPHA_TEST);
    }
    if (!marking) {
        // Content: where this layer's bit and every outer one are set.
        const GLuint test = layerBits(top.layer);
        // Content must not change the bits it is tested against, so stencil writes are masked off.
        glStencilMask(0);
        glStencilFunc(GL_EQUAL, static_cast<GLint>(test), test);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        return;
    }
    const GLuint bit = 1u << marking->layer;
    const GLenum mark = marking->inverted ? GL_ZERO : GL_REPLACE;
    glStencilMask(bit);
    if (&top == marking) {
        // Every fragment fails the test: it marks the bit, shows nothing.
        glStencilFunc(GL_NEVER, static_cast<GLint>(bit), bit);
        // The first operation is the one for a failed stencil test. GL_REPLACE writes the
        // reference value, here the layer's bit, and GL_ZERO clears it; the mask keeps both to
        // that one bit.
        glStencilOp(mark, GL_KEEP, GL_KEEP);
        return;
    }
    // Content of clips inside the stencil marks where those clips pass.
    const GLuint test = layerBits(top.layer) & ~layerBits(marking->layer);
    // The reference includes the marking bit for GL_REPLACE to write, while the test mask leaves
    // it out of the comparison. Marking layer 0 inside a clip of layer 2 gives test 7 & ~1 = 6 and
    // reference 7: where bits 1 and 2 are set, bit 0 is written.
    glStencilFunc(GL_EQUAL, static_cast<GLint>(test | bit), test);
    glStencilOp(GL_KEEP, GL_KEEP, mark);
}

} // namespace cocos2d
