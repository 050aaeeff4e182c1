#pragma once

#include <string>
#include <vector>

#include "3d/Bundle3DData.h"
#include "base/Ref.h"
#include "base/Types.h"
#include "math/AABB.h"
#include "math/Mat4.h"

namespace cocos2d {

class GLProgramState;
class Material;
class Renderer;
class Skeleton3D;
class Texture2D;

// The vertices of a model, shared by the meshes made from them: the floats
// and their layout, and the GL buffer they are uploaded to once, when a
// context is current (again in a new context).
class MeshVertexData : public Ref {
public:
    static MeshVertexData* create(const MeshData& data);

    const std::vector<float>& getVertices() const { return _vertices; }
    const std::vector<MeshVertexAttrib>& getAttribs() const { return _attribs; }
    int getSizePerVertex() const { return _sizePerVertex; }
    std::size_t getVertexCount() const { return _sizePerVertex ? _vertices.size() * sizeof(float) / _sizePerVertex : 0; }
    bool hasVertexAttrib(int attrib) const;
    // The GL buffer, uploaded now when a context is current and it is not;
    // 0 without a context.
    GLuint getVertexBuffer();
    // The buffer's name, whether uploaded or not (0 before).
    GLuint peekVertexBuffer() const { return _buffer; }

    ~MeshVertexData() override;

private:
    std::vector<float> _vertices;
    std::vector<MeshVertexAttrib> _attribs;
    int _sizePerVertex = 0;
    GLuint _buffer = 0;
    unsigned int _context = 0;
};

// One index list over shared vertices: its part's id, its bounding box, and
// its GL buffer, uploaded as the vertex buffer is.
class MeshIndexData : public Ref {
public:
    static MeshIndexData* create(const std::string& id, MeshVertexData* vertexData, std::vector<uint32_t> indices,
                                 const AABB& aabb);

    const std::string& getId() const { return _id; }
    MeshVertexData* getMeshVertexData() const { return _vertexData; }
    const std::vector<uint32_t>& getIndices() const { return _indices; }
    const AABB& getAABB() const { return _aabb; }
    GLenum getPrimitiveType() const { return 0x0004; }  // GL_TRIANGLES
    // Indices are 32-bit.
    GLenum getIndexFormat() const { return 0x1405; }  // GL_UNSIGNED_INT
    GLuint getIndexBuffer();
    GLuint peekIndexBuffer() const { return _buffer; }

    ~MeshIndexData() override;

private:
    std::string _id;
    MeshVertexData* _vertexData = nullptr;
    std::vector<uint32_t> _indices;
    AABB _aabb;
    GLuint _buffer = 0;
    unsigned int _context = 0;
};

// The bones a skinned mesh follows. OBJ models have none: a mesh's skin is
// always null here, and the class holds only the skeleton it would read.
class MeshSkin : public Ref {
public:
    Skeleton3D* getSkeleton() const { return _skeleton; }

private:
    Skeleton3D* _skeleton = nullptr;
};

// One drawn part of a 3D sprite: index data over the model's vertices, a
// texture or a diffuse colour, a material (whose first pass's program state
// draws it; the default 3D programs without one), a blend function and
// whether it shows.
class Mesh : public Ref {
public:
    static Mesh* create(const std::string& name, MeshIndexData* indexData, MeshSkin* skin = nullptr);

    Mesh() = default;
    ~Mesh() override;

    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }
    bool isVisible() const { return _visible; }
    void setVisible(bool visible) { _visible = visible; }

    void setTexture(Texture2D* texture);
    // Through the texture cache; a file that does not load leaves none.
    void setTexture(const std::string& path);
    Texture2D* getTexture() const { return _texture; }
    // The diffuse colour the texture is multiplied by (the MTL colour).
    void setDiffuseColor(const Color4F& color) { _diffuse = color; }
    const Color4F& getDiffuseColor() const { return _diffuse; }

    void setMaterial(Material* material);
    Material* getMaterial() const { return _material; }
    // A material of one pass drawing with `state` (null clears it).
    void setGLProgramState(GLProgramState* state);
    // The program state of the material's first pass, or null.
    GLProgramState* getGLProgramState() const;

    MeshSkin* getSkin() const { return _skin; }
    void setSkin(MeshSkin* skin);
    MeshIndexData* getMeshIndexData() const { return _indexData; }
    void setMeshIndexData(MeshIndexData* indexData);

    // The vertex layout; 0 and none without index data.
    int getVertexSizeInBytes() const;
    ssize_t getMeshVertexAttribCount() const;
    const MeshVertexAttrib& getMeshVertexAttribute(int index) const;
    bool hasVertexAttrib(int attrib) const;

    GLenum getIndexFormat() const { return _indexData ? _indexData->getIndexFormat() : 0x1405; }  // GL_UNSIGNED_INT
    ssize_t getIndexCount() const { return _indexData ? static_cast<ssize_t>(_indexData->getIndices().size()) : 0; }
    GLenum getPrimitiveType() const { return _indexData ? _indexData->getPrimitiveType() : 0x0004; }  // GL_TRIANGLES
    // The GL buffers, uploaded when a context is current; 0 without.
    GLuint getIndexBuffer() const { return _indexData ? _indexData->getIndexBuffer() : 0; }
    GLuint getVertexBuffer() const;

    // The bounding box of its indexed vertices, in the model's space.
    void calculateAABB();
    const AABB& getAABB() const { return _aabb; }

    const BlendFunc& getBlendFunc() const { return _blend; }
    void setBlendFunc(const BlendFunc& blend) { _blend = blend; }
    void setForce2DQueue(bool force) { _force2DQueue = force; }
    bool isForce2DQueue() const { return _force2DQueue; }

    // Queues the mesh with its node's world transform, colour and opacity.
    struct DrawState {
        float globalZ = 0.0f;
        Color3B color = Color3B::WHITE;
        GLubyte opacity = 255;
        bool cullFace = true;
        GLenum cullFaceMode = 0x0405;  // GL_BACK
        bool forceDepthWrite = false;
        bool force2DQueue = false;
    };
    void draw(Renderer* renderer, const Mat4& transform, const DrawState& state);

private:
    std::string _name;
    bool _visible = true;
    Texture2D* _texture = nullptr;
    Color4F _diffuse = Color4F::WHITE;
    Material* _material = nullptr;
    MeshSkin* _skin = nullptr;
    MeshIndexData* _indexData = nullptr;
    AABB _aabb;
    BlendFunc _blend = BlendFunc::DISABLE;
    bool _force2DQueue = false;
};

}  // namespace cocos2d
