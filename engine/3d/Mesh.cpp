/*
 * Turns parsed model data into shared, reference-counted vertex and index data, and queues meshes
 * for drawing. A mesh holds index data, which in turn holds the vertices it points into, so
 * dropping a mesh leaves data that others still hold alone. GL buffers are made late: asking for
 * one, as drawing does, uploads it and remembers the context it belongs to. Drawing works out
 * program, texture, blend and depth settings afresh on each call, so a setter needs no follow-up
 * before the next frame.
 */
#include "3d/Mesh.h"

#include <GL/glew.h>

#include <algorithm>

#include "2d/Director.h"
#include "3d/Camera.h"
#include "renderer/GLProgram.h"
#include "renderer/GLProgramCache.h"
#include "renderer/GLProgramState.h"
#include "renderer/GLStateCache.h"
#include "renderer/Material.h"
#include "renderer/Pass.h"
#include "renderer/Renderer.h"
#include "renderer/Technique.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace cocos2d {

namespace {

// Uploads `bytes` into `buffer` of `target` once per context.
GLuint upload(GLenum target, GLuint& buffer, unsigned int& context, const void* data, std::size_t bytes) {
    const unsigned int now = GL::contextId();
    if (!now) return 0;
    // A buffer name means something only in the context that made it, so both must match. After a
    // context change the code falls through and fills a new buffer from the data still held in
    // memory.
    if (buffer && context == now) return buffer;
    // A buffer of a context that is gone went with it.
    glGenBuffers(1, &buffer);
    context = now;
    glBindBuffer(target, buffer);
    glBufferData(target, static_cast<GLsizeiptr>(bytes), data, GL_STATIC_DRAW);
    glBindBuffer(target, 0);
    return buffer;
}

// A new context may hand out the same numbers again, so a name from an earlier context is left
// alone: deleting it could destroy a buffer that now belongs to another object.
void deleteBuffer(GLuint buffer, unsigned int context) {
    if (buffer && context && context == GL::contextId()) glDeleteBuffers(1, &buffer);
}

// Has static lifetime because getMeshVertexAttribute returns a reference to it.
const MeshVertexAttrib kNoAttrib{};

}  // namespace

// Vertex data.

MeshVertexData* MeshVertexData::create(const MeshData& data) {
    auto* vertexData = new MeshVertexData();
    vertexData->_vertices = data.vertex;
    vertexData->_attribs = data.attribs;
    // The source counts floats while GL strides are in bytes: position, normal and texture
    // coordinates make 3 + 3 + 2 = 8 floats, so 32 bytes.
    vertexData->_sizePerVertex = data.vertexSizeInFloats * static_cast<int>(sizeof(float));
    vertexData->autorelease();
    return vertexData;
}

MeshVertexData::~MeshVertexData() { deleteBuffer(_buffer, _context); }

bool MeshVertexData::hasVertexAttrib(int attrib) const {
    for (const MeshVertexAttrib& a : _attribs)
        if (a.vertexAttrib == attrib) return true;
    return false;
}

GLuint MeshVertexData::getVertexBuffer() {
    return upload(GL_ARRAY_BUFFER, _buffer, _context, _vertices.data(), _vertices.size() * sizeof(float));
}

// Index data.

MeshIndexData* MeshIndexData::create(const std::string& id, MeshVertexData* vertexData, std::vector<uint32_t> indices,
                                     const AABB& aabb) {
    if (!vertexData) return nullptr;
    const std::size_t vertices = vertexData->getVertexCount();
    // Checked once here because calculateAABB reads positions through these indices without a
    // check of its own. With 24 vertices, index 23 passes and 24 refuses the whole list; an empty
    // list passes.
    for (uint32_t index : indices)
        if (index >= vertices) return nullptr;
    auto* indexData = new MeshIndexData();
    indexData->_id = id;
    indexData->_vertexData = vertexData;
    vertexData->retain();
    indexData->_indices = std::move(indices);
    indexData->_aabb = aabb;
    indexData->autorelease();
    return indexData;
}

MeshIndexData::~MeshIndexData() {
    deleteBuffer(_buffer, _context);
    safeRelease(_vertexData);
}

GLuint MeshIndexData::getIndexBuffer() {
    return upload(GL_ELEMENT_ARRAY_BUFFER, _buffer, _context, _indices.data(), _indices.size() * sizeof(uint32_t));
}

// Meshes.

Mesh* Mesh::create(const std::string& name, MeshIndexData* indexData, MeshSkin* skin) {
    auto* mesh = new Mesh();
    mesh->_name = name;
    // The setter also computes the bounding box, so a new mesh has one at once. Null index data is
    // accepted and gives a mesh that draw skips.
    mesh->setMeshIndexData(indexData);
    mesh->setSkin(skin);
    mesh->autorelease();
    return mesh;
}

Mesh::~Mesh() {
    safeRelease(_texture);
    safeRelease(_material);
    safeRelease(_skin);
    safeRelease(_indexData);
}

void Mesh::setTexture(Texture2D* texture) { retainAssign(_texture, texture); }

void Mesh::setTexture(const std::string& path) {
    setTexture(Director::getInstance()->getTextureCache()->addImage(path));
}

void Mesh::setMaterial(Material* material) { retainAssign(_material, material); }

void Mesh::setGLProgramState(GLProgramState* state) {
    setMaterial(state ? Material::createWithGLStateProgram(state) : nullptr);
}

GLProgramState* Mesh::getGLProgramState() const {
    // Any link may be missing, a technique without passes included; the result is then null, which
    // draw answers with a default program.
    Technique* technique = _material ? _material->getTechnique() : nullptr;
    Pass* pass = technique && technique->getPassCount() > 0 ? technique->getPassByIndex(0) : nullptr;
    return pass ? pass->getGLProgramState() : nullptr;
}

void Mesh::setSkin(MeshSkin* skin) { retainAssign(_skin, skin); }

void Mesh::setMeshIndexData(MeshIndexData* indexData) {
    retainAssign(_indexData, indexData);
    // The box depends on which vertices are indexed, so it is rebuilt with each new index list.
    calculateAABB();
}

int Mesh::getVertexSizeInBytes() const {
    return _indexData ? _indexData->getMeshVertexData()->getSizePerVertex() : 0;
}

ssize_t Mesh::getMeshVertexAttribCount() const {
    return _indexData ? static_cast<ssize_t>(_indexData->getMeshVertexData()->getAttribs().size()) : 0;
}

const MeshVertexAttrib& Mesh::getMeshVertexAttribute(int index) const {
    if (!_indexData || index < 0 || index >= getMeshVertexAttribCount()) return kNoAttrib;
    return _indexData->getMeshVertexData()->getAttribs()[static_cast<std::size_t>(index)];
}

bool Mesh::hasVertexAttrib(int attrib) const {
    return _indexData && _indexData->getMeshVertexData()->hasVertexAttrib(attrib);
}

GLuint Mesh::getVertexBuffer() const { return _indexData ? _indexData->getMeshVertexData()->getVertexBuffer() : 0; }

void Mesh::calculateAABB() {
    _aabb.reset();
    if (!_indexData) return;
    MeshVertexData* vertexData = _indexData->getMeshVertexData();
    const std::vector<float>& vertices = vertexData->getVertices();
    // The stride in floats: 32 bytes give 8, so index 3 starts at float 24. Vertices that no index
    // names do not widen the box.
    const std::size_t stride = static_cast<std::size_t>(vertexData->getSizePerVertex()) / sizeof(float);
    // Positions come first in every vertex.
    for (uint32_t index : _indexData->getIndices()) {
        const float* p = &vertices[index * stride];
        const Vec3 point(p[0], p[1], p[2]);
        _aabb.updateMinMax(&point, 1);
    }
}

void Mesh::draw(Renderer* renderer, const Mat4& transform, const DrawState& state) {
    if (!_visible || !_indexData || !renderer || !renderer->isActive()) return;
    MeshVertexData* vertexData = _indexData->getMeshVertexData();
    MeshDraw draw;
    draw.owner = _indexData;
    draw.vertexBuffer = vertexData->getVertexBuffer();
    draw.indexBuffer = _indexData->getIndexBuffer();
    draw.primitive = _indexData->getPrimitiveType();
    draw.indexFormat = _indexData->getIndexFormat();
    draw.indexCount = static_cast<uint32_t>(_indexData->getIndices().size());
    draw.vertexSizeInBytes = vertexData->getSizePerVertex();
    const std::vector<MeshVertexAttrib>& attribs = vertexData->getAttribs();
    // The draw's attribute array has a fixed size, so a longer layout has to be turned away before
    // the copy below.
    if (attribs.size() > MeshDraw::kMaxAttribs) return;
    std::copy(attribs.begin(), attribs.end(), draw.attribs.begin());
    draw.attribCount = attribs.size();

    // The material's program, unless it is missing or one of the default
    // ones: those draw as the mesh is now, textured or not (a texture set
    // after the material was made counts).
    GLProgramState* programState = getGLProgramState();
    // A texture counts only if the vertices carry coordinates to sample it with; otherwise the
    // mesh draws in its plain colour.
    const bool textured = _texture && vertexData->hasVertexAttrib(GLProgram::VERTEX_ATTRIB_TEX_COORD);
    const GLProgramCache* programs = GLProgramCache::getInstance();
    GLProgram* plain = programs->programFor(GLProgram::SHADER_3D_POSITION);
    GLProgram* texturing = programs->programFor(GLProgram::SHADER_3D_POSITION_TEXTURE);
    GLProgram* program = programState ? programState->getGLProgram() : nullptr;
    if (!program || !program->isUsable() || program == plain || program == texturing) {
        program = textured ? texturing : plain;
        // A state belongs to its own program, so it is dropped when another one was chosen. A
        // state already made for the chosen default program is kept.
        if (programState && programState->getGLProgram() != program) programState = nullptr;
    }
    draw.material.program = program;
    draw.material.state = programState;
    draw.material.texture = textured ? _texture : nullptr;

    // The node's colour and opacity are bytes, the diffuse colour floats: diffuse alpha 1.0 at
    // opacity 51 gives 51 / 255 = 0.2.
    draw.color = Color4F(_diffuse.r * state.color.r / 255.0f, _diffuse.g * state.color.g / 255.0f,
                         _diffuse.b * state.color.b / 255.0f, _diffuse.a * state.opacity / 255.0f);
    // Less than fully opaque blends, with the alpha it is drawn with.
    BlendFunc blend = _blend;
    // Only a disabled blend is replaced; a blend function set by the caller stays, whatever the
    // alpha.
    if (draw.color.a < 1.0f && blend == BlendFunc::DISABLE) blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    draw.material.blend = blend;
    draw.transparent = !(blend == BlendFunc::DISABLE);
    draw.model = transform;
    draw.depthTest = !(state.force2DQueue || _force2DQueue);
    // Transparent meshes leave the depth buffer alone, so that they do not hide what is drawn
    // behind them later, unless the caller forces the write.
    draw.depthWrite = !draw.transparent || state.forceDepthWrite;
    draw.cullFace = state.cullFace;
    draw.cullFaceMode = state.cullFaceMode;
    // Without a visiting camera the draw keeps its default depth.
    if (const Camera* camera = Camera::getVisitingCamera()) draw.depth = camera->getDepthInView(transform);
    renderer->addMesh(state.globalZ, draw);
}

}  // namespace cocos2d
