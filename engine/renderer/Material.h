#pragma once

#include <string>

#include "base/Vector.h"
#include "renderer/RenderState.h"

namespace cocos2d {

class GLProgramState;
class Properties;
class Technique;

// A material: named techniques for drawing, one of them current.
//
// A material file is a properties file (base/Properties.h) holding one
// "material" namespace, whose id is the material's name:
//
//   material rock {
//       technique normal {
//           pass {
//               shader {
//                   vertexShader = rock.vsh      // found through FileUtils
//                   fragmentShader = rock.fsh
//                   defines = #define FOG;#define LEVEL 2   // optional
//                   u_tint = 1, 0.5, 0.5, 1      // a uniform value
//                   sampler u_detail {           // a sampler's texture
//                       path = detail.png
//                   }
//               }
//               renderState {
//                   blend = true
//                   blendSrc = GL_SRC_ALPHA
//                   blendDst = GL_ONE_MINUS_SRC_ALPHA
//               }
//           }
//       }
//   }
//
// A uniform value is read as the uniform's GL type asks: one number for a
// float, int or sampler unit, two to four for vectors, sixteen for a mat4.
// "renderState" may sit in the material, a technique or a pass.
class Material : public RenderState {
public:
    // From a material file; null when it cannot be read or holds no
    // material namespace. A pass whose shader does not build is logged and
    // kept without a program state.
    static Material* createWithFilename(const std::string& path);
    // One technique of one pass drawing with `state`; null for a null state.
    static Material* createWithGLStateProgram(GLProgramState* state);
    // From a "material" namespace (or a tree holding one); null for none.
    static Material* createWithProperties(Properties* materialProperties);

    std::string getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }

    // Retains the technique and makes this material its parent; the first
    // one added becomes current. Null is ignored.
    void addTechnique(Technique* technique);
    ssize_t getTechniqueCount() const { return _techniques.size(); }
    // Null for an index outside the techniques.
    Technique* getTechniqueByIndex(ssize_t index) const;
    // The first technique of that name; null for none.
    Technique* getTechniqueByName(const std::string& name) const;
    const Vector<Technique*>& getTechniques() const { return _techniques; }
    // The current technique; null while there is none.
    Technique* getTechnique() const { return _currentTechnique; }
    // Makes the technique of that name current; another name changes nothing.
    void setTechnique(const std::string& techniqueName);

    // A new material with the same name, texture and settings and clones of
    // the techniques, the clone of the current one current; autoreleased.
    Material* clone() const;

private:
    Material() = default;
    void readMaterial(Properties* material);

    std::string _name;
    Vector<Technique*> _techniques;
    Technique* _currentTechnique = nullptr;
};

} // namespace cocos2d
