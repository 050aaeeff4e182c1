/*
 * Loads particle systems from a JSON file and an optional material file, and runs a system
 * together with the systems nested under it. A particle file is checked in full into a temporary
 * record before anything is applied, so a refused file changes no setting. Materials have to be in
 * place before the material name is set, because the name is looked up among them to find the
 * texture. Starting, stopping, pausing, counting and blending walk the tree of child systems,
 * while stepping and clearing act on one system alone.
 */
#include "3d/PUParticleSystem3D.h"

#include <rapidjson/document.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "base/Console.h"
#include "base/JsonText.h"
#include "platform/FileUtils.h"
#include "platform/Properties.h"
#include "renderer/Material.h"
#include "renderer/Pass.h"
#include "renderer/Technique.h"
#include "renderer/Texture2D.h"

namespace cocos2d {

namespace {

constexpr char kParticleFormat[] = "quillomar-particles";
constexpr int kParticleFormatVersion = 1;
// 16 * 1,048,576 = 16,777,216 bytes; the refusal text in readParticleFile states the same limit
// and has to change with it.
constexpr std::uintmax_t kMaxParticleFileBytes = 16u << 20;

// What a particle file sets.
struct ParticleFile {
    ParticleEmitter3D emitter;
    float width = 0, height = 0, depth = 0;
    // Empty when the file names no quota, which is different from a quota of 0: the system then
    // keeps the one it has.
    std::optional<unsigned int> quota;
    std::string material;
};

// Gives null for a missing member and for a value that is not an object, so the readers below can
// pass results straight on and test once.
const rapidjson::Value* particleMember(const rapidjson::Value& object, const char* name) {
    if (!object.IsObject()) return nullptr;
    auto found = object.FindMember(name);
    return found == object.MemberEnd() ? nullptr : &found->value;
}

bool finiteNumber(const rapidjson::Value* value, float* out) {
    if (!value || !value->IsNumber()) return false;
    const double d = value->GetDouble();
    // The bound sits just under the largest float, so the narrowing cast cannot overflow: 1e39 is
    // a fine double but is refused here.
    if (!std::isfinite(d) || std::fabs(d) > 3.4e38) return false;
    *out = static_cast<float>(d);
    return true;
}

// N finite numbers.
template <std::size_t N>
bool numbers(const rapidjson::Value* value, float (&out)[N]) {
    // The length must match exactly. On a bad element `out` may already be partly written, so
    // callers use it only after success.
    if (!value || !value->IsArray() || value->Size() != N) return false;
    for (rapidjson::SizeType i = 0; i < N; ++i)
        if (!finiteNumber(&(*value)[i], &out[i])) return false;
    return true;
}

bool colour(const rapidjson::Value* value, Color4F* out) {
    // Read into a local first, so `out` changes only when all four channels are numbers within 0
    // to 1, both ends included.
    float c[4];
    if (!numbers(value, c)) return false;
    for (float channel : c)
        if (channel < 0.0f || channel > 1.0f) return false;
    *out = Color4F(c[0], c[1], c[2], c[3]);
    return true;
}

// Reads the particle file at `fileName`; empty when it reads, else why not.
std::string readParticleFile(const std::string& fileName, ParticleFile* file) {
    FileUtils* files = FileUtils::getInstance();
    const std::string path = fileName.empty() ? std::string() : files->fullPathForFilename(fileName);
    std::error_code error;
    // The overload taking an error code reports a missing file through `error` instead of
    // throwing.
    const auto bytes = path.empty() ? 0 : std::filesystem::file_size(path, error);
    if (path.empty() || error || !std::filesystem::is_regular_file(path, error)) return "not found";
    // Tested on the size on disk, before the text is loaded into memory.
    if (bytes > kMaxParticleFileBytes) return "larger than 16 MiB";
    const std::string text = files->getStringFromFile(path);

    rapidjson::Document doc;
    if (std::string why = parseFormatFile(doc, text, kParticleFormat, kParticleFormatVersion); !why.empty())
        return why;

    // Fields are written as they are checked, so a failure part way leaves `file` half filled; the
    // caller discards it then.
    ParticleEmitter3D& e = file->emitter;
    if (!finiteNumber(particleMember(doc, "emissionRate"), &e.rate) || e.rate < 0.0f)
        return "\"emissionRate\" is not a number of 0 or more";
    // Written as a negated comparison, so 0 is refused along with negative values, whereas an
    // emission rate of 0 is accepted.
    if (!finiteNumber(particleMember(doc, "lifetime"), &e.lifetime) || !(e.lifetime > 0.0f))
        return "\"lifetime\" is not a number above 0";
    const rapidjson::Value* velocity = particleMember(doc, "velocity");
    // Equal bounds are allowed and fix the speed: 2 and 2 pass, 3 and 2 do not.
    if (!velocity || !finiteNumber(particleMember(*velocity, "min"), &e.minSpeed) ||
        !finiteNumber(particleMember(*velocity, "max"), &e.maxSpeed) || e.minSpeed < 0.0f || e.maxSpeed < e.minSpeed)
        return "\"velocity\" is not {\"min\", \"max\"} with 0 <= min <= max";
    float v[3];
    if (!numbers(particleMember(doc, "direction"), v)) return "\"direction\" is not three numbers";
    e.direction = Vec3(v[0], v[1], v[2]);
    if (!numbers(particleMember(doc, "gravity"), v)) return "\"gravity\" is not three numbers";
    e.gravity = Vec3(v[0], v[1], v[2]);
    const rapidjson::Value* size = particleMember(doc, "size");
    if (!size || !finiteNumber(particleMember(*size, "width"), &file->width) ||
        !finiteNumber(particleMember(*size, "height"), &file->height) ||
        !finiteNumber(particleMember(*size, "depth"), &file->depth) || file->width < 0.0f || file->height < 0.0f ||
        file->depth < 0.0f)
        return "\"size\" is not {\"width\", \"height\", \"depth\"} of 0 or more";
    const rapidjson::Value* colours = particleMember(doc, "colour");
    if (!colours || !colour(particleMember(*colours, "birth"), &e.birth) || !colour(particleMember(*colours, "death"), &e.death))
        return "\"colour\" is not {\"birth\", \"death\"}, each four numbers from 0 to 1";
    // Optional, but wrong values are still refused: -1 and 2.5 are not unsigned integers, and the
    // upper limit itself is allowed.
    if (const rapidjson::Value* quota = particleMember(doc, "quota")) {
        if (!quota->IsUint() || quota->GetUint() > ParticleSystem3D::kMaxQuota)
            return "\"quota\" is not a whole number from 0 to " + std::to_string(ParticleSystem3D::kMaxQuota);
        file->quota = quota->GetUint();
    }
    if (const rapidjson::Value* material = particleMember(doc, "material")) {
        if (!material->IsString()) return "\"material\" is not a name";
        file->material = material->GetString();
    }
    return {};
}

// The materials of a material file, each `material` namespace one; empty
// when it holds none.
Vector<Material*> readMaterials(const std::string& path) {
    Vector<Material*> materials;
    std::unique_ptr<Properties> root = Properties::read(path);
    if (!root) return materials;
    // The root may itself be the one material; otherwise its direct child namespaces are searched,
    // and those that yield no material are skipped.
    if (std::strcmp(root->getNamespace(), "material") == 0) {
        if (Material* material = Material::createWithProperties(root.get())) materials.pushBack(material);
        return materials;
    }
    // Namespaces are handed out through a cursor kept in the object, so it is put back to the
    // start before the loop.
    root->rewind();
    while (Properties* child = root->getNextNamespace())
        if (std::strcmp(child->getNamespace(), "material") == 0)
            if (Material* material = Material::createWithProperties(child)) materials.pushBack(material);
    return materials;
}

// The texture a material draws with: its current technique's first pass's,
// else the technique's, else its own.
Texture2D* textureOf(const Material* material) {
    Technique* technique = material->getTechnique();
    Pass* pass = technique && technique->getPassCount() > 0 ? technique->getPassByIndex(0) : nullptr;
    if (pass && pass->getTexture()) return pass->getTexture();
    if (technique && technique->getTexture()) return technique->getTexture();
    return material->getTexture();
}

}  // namespace

PUParticleSystem3D* PUParticleSystem3D::create() {
    return createAutoreleased<PUParticleSystem3D>([](PUParticleSystem3D* s) { return s->init(); });
}

PUParticleSystem3D* PUParticleSystem3D::create(const std::string& filePath) {
    // The && order matters: the file is applied only to a system that has been initialised, and
    // either failure fails the creation.
    return createAutoreleased<PUParticleSystem3D>(
        [&](PUParticleSystem3D* s) { return s->init() && s->initWithFilePath(filePath); });
}

PUParticleSystem3D* PUParticleSystem3D::create(const std::string& filePath, const std::string& materialPath) {
    return createAutoreleased<PUParticleSystem3D>([&](PUParticleSystem3D* s) {
        return s->init() && s->initWithFilePathAndMaterialPath(filePath, materialPath);
    });
}

bool PUParticleSystem3D::initWithFilePath(const std::string& filePath) {
    // A local record keeps a failed read away from the members, so a running system survives a bad
    // file with its settings unchanged.
    ParticleFile file;
    const std::string why = readParticleFile(filePath, &file);
    if (!why.empty()) {
        logUnloadable("particle system", filePath, why);
        return false;
    }
    _emitter = file.emitter;
    _defaultWidth = file.width;
    _defaultHeight = file.height;
    _defaultDepth = file.depth;
    if (file.quota) setParticleQuota(*file.quota);
    // Looks the name up in `_materials`, so those must already be set. A file that names no
    // material still replaces the earlier name.
    setMaterialName(file.material);
    return true;
}

bool PUParticleSystem3D::initWithFilePathAndMaterialPath(const std::string& filePath, const std::string& materialPath) {
    Vector<Material*> materials = readMaterials(materialPath);
    if (materials.empty()) {
        logUnloadable("material file", materialPath, "it holds no material");
        return false;
    }
    // The new materials go in first because initWithFilePath resolves the texture from them. If
    // the particle file is then refused, the old list returns; name and texture were not touched
    // by that point.
    Vector<Material*> previous = _materials;
    _materials = materials;
    if (initWithFilePath(filePath)) return true;
    _materials = previous;
    return false;
}

// Calls `f` on this system and on the systems below it, using a stack of its own so that a deep
// tree cannot exhaust the call stack. A parent comes before its children. The walk passes only
// through children that are particle systems themselves, so a system placed under a plain node is
// not reached.
template <class F>
void PUParticleSystem3D::forEachSystem(F f) {
    std::vector<PUParticleSystem3D*> pending{this};
    while (!pending.empty()) {
        PUParticleSystem3D* system = pending.back();
        pending.pop_back();
        f(system);
        for (Node* child : system->getChildren())
            if (auto* childSystem = dynamic_cast<PUParticleSystem3D*>(child)) pending.push_back(childSystem);
    }
}

// Reuses the walk above for const callers; the cast stays harmless because `f` receives pointers
// to const.
template <class F>
void PUParticleSystem3D::forEachSystem(F f) const {
    const_cast<PUParticleSystem3D*>(this)->forEachSystem([&](const PUParticleSystem3D* s) { f(s); });
}

void PUParticleSystem3D::startParticleSystem() {
    forEachSystem([](PUParticleSystem3D* s) {
        // Only a start from the stopped state sets the clock back, so starting a paused system
        // carries its time on. The test comes before the base call, which may change the state.
        if (s->_state == State::STOP) s->_timeElapsedSinceStart = 0;
        // The base class is named on purpose: an unqualified call would land in this method again
        // and walk the tree without end. The same holds for stop, pause and resume.
        s->ParticleSystem3D::startParticleSystem();
    });
}

void PUParticleSystem3D::stopParticleSystem() {
    forEachSystem([](PUParticleSystem3D* s) { s->ParticleSystem3D::stopParticleSystem(); });
}

void PUParticleSystem3D::pauseParticleSystem() {
    forEachSystem([](PUParticleSystem3D* s) { s->ParticleSystem3D::pauseParticleSystem(); });
}

void PUParticleSystem3D::resumeParticleSystem() {
    forEachSystem([](PUParticleSystem3D* s) { s->ParticleSystem3D::resumeParticleSystem(); });
}

int PUParticleSystem3D::getAliveParticleCount() const {
    // Summed in a wider type and capped at the end, so a very large tree reports INT_MAX instead
    // of overflowing.
    long long alive = 0;
    forEachSystem([&](const PUParticleSystem3D* s) { alive += static_cast<long long>(s->_particles.size()); });
    return alive > INT_MAX ? INT_MAX : static_cast<int>(alive);
}

void PUParticleSystem3D::setBlendFunc(const BlendFunc& blendFunc) {
    forEachSystem([&](PUParticleSystem3D* s) { s->_blend = blendFunc; });
}

// Each pair on the stack is a source and its still blank copy. Children are attached as they are
// found, so siblings keep their order and z order. Child nodes that are not particle systems are
// left out of the copy.
PUParticleSystem3D* PUParticleSystem3D::clone() {
    PUParticleSystem3D* copy = create();
    // Copies of the child systems, made down the tree without recursion.
    std::vector<std::pair<PUParticleSystem3D*, PUParticleSystem3D*>> pending{{this, copy}};
    while (!pending.empty()) {
        auto [from, to] = pending.back();
        pending.pop_back();
        from->copyAttributesTo(to);
        for (Node* child : from->getChildren()) {
            auto* childSystem = dynamic_cast<PUParticleSystem3D*>(child);
            if (!childSystem) continue;
            PUParticleSystem3D* childCopy = create();
            to->addChild(childCopy, childSystem->getLocalZOrder());
            pending.emplace_back(childSystem, childCopy);
        }
    }
    return copy;
}

// Copies settings, not progress: run state, elapsed time and live particles stay as they are in
// the target. Copying onto itself or onto null does nothing.
void PUParticleSystem3D::copyAttributesTo(PUParticleSystem3D* system) {
    if (!system || system == this) return;
    system->setParticleQuota(_particleQuota);
    system->setKeepLocal(_keepLocal);
    system->_enabled = _enabled;
    system->_blend = _blend;
    system->_emitter = _emitter;
    system->_scaleVelocity = _scaleVelocity;
    system->_maxVelocity = _maxVelocity;
    system->_defaultWidth = _defaultWidth;
    system->_defaultHeight = _defaultHeight;
    system->_defaultDepth = _defaultDepth;
    system->_materials = _materials;
    system->_materialName = _materialName;
    // The texture is handed over directly, without a new lookup by name, and the target takes its
    // own reference to it.
    retainAssign(system->_texture, _texture);
    system->_emittedSystemQuota = _emittedSystemQuota;
    system->_emittedEmitterQuota = _emittedEmitterQuota;
    system->_markedForEmission = _markedForEmission;
}

// Null when there is no parent or when the parent is some other kind of node.
PUParticleSystem3D* PUParticleSystem3D::getParentParticleSystem() const {
    return dynamic_cast<PUParticleSystem3D*>(_parent);
}

void PUParticleSystem3D::step(float dt) {
    // Read before the base step, which may change the state, so the step in which a system stops
    // still counts towards its time.
    const bool running = _state == State::RUNNING && _enabled;
    ParticleSystem3D::step(dt);
    // Negative, infinite and NaN steps are left out, since a single NaN would spoil the sum for
    // good.
    if (running && dt >= 0.0f && std::isfinite(dt)) _timeElapsedSinceStart += dt;
}

void PUParticleSystem3D::forceUpdate(float delta) { step(delta); }

void PUParticleSystem3D::clearAllParticles() { _particles.clear(); }

// Ends emission by taking the rate to 0 and dropping what the counter had gathered. Particles
// already alive are not removed.
void PUParticleSystem3D::removeAllEmitter() {
    _emitter.rate = 0;
    _emitCounter = 0;
}

void PUParticleSystem3D::setMaterialName(const std::string& name) {
    _materialName = name;
    Texture2D* texture = nullptr;
    // The first material of that name wins. If none matches, the texture becomes null, so an
    // earlier one does not linger.
    for (Material* material : _materials)
        if (material->getName() == name) {
            texture = textureOf(material);
            break;
        }
    retainAssign(_texture, texture);
}

Vec3 PUParticleSystem3D::getDerivedPosition() const { return getNodeToWorldTransform().getTranslation(); }

Quaternion PUParticleSystem3D::getDerivedOrientation() const {
    Mat4 world = getNodeToWorldTransform();
    const Vec3 scale = world.getScale();
    // A zero scale would divide by zero below and has no rotation to recover, so the identity
    // stands in. The negated test catches NaN as well.
    if (!(scale.x > 0.0f && scale.y > 0.0f && scale.z > 0.0f)) return Quaternion::identity();
    // The rotation alone: each axis of unit length.
    for (int i = 0; i < 3; ++i) {
        // Each axis takes three consecutive entries, starting at 0, 4 and 8. An x axis of (0, 2,
        // 0) with scale 2 becomes (0, 1, 0).
        world.m[i] /= scale.x;
        world.m[4 + i] /= scale.y;
        world.m[8 + i] /= scale.z;
    }
    Quaternion q;
    Quaternion::createFromRotationMatrix(world, &q);
    q.normalize();
    return q;
}

Vec3 PUParticleSystem3D::getDerivedScale() const { return getNodeToWorldTransform().getScale(); }

// Stores the turn made since the last call: from 30 to 50 degrees about one axis gives 20. The
// current orientation then becomes the reference, so a second call without movement gives no turn.
void PUParticleSystem3D::calulateRotationOffset() {
    const Quaternion now = getDerivedOrientation();
    _rotationOffset = now * _latestOrientation.getInversed();
    _latestOrientation = now;
}

// Swings a world position around the system's origin by the turn calulateRotationOffset last
// stored, so that has to run first. With origin (1, 0, 0) and a quarter turn about z, (2, 0, 0)
// has the offset (1, 0, 0), which becomes (0, 1, 0), and ends at (1, 1, 0).
void PUParticleSystem3D::rotationOffset(Vec3& pos) const {
    const Vec3 origin = getDerivedPosition();
    pos = origin + _rotationOffset * (pos - origin);
}

} // namespace cocos2d
