#pragma once

// Folders and programs of this checkout and its build, for the tests and
// benchmarks that read them. A program defines those it uses in one small
// file that CMake writes (target_build_paths): as definitions on the files
// that read them, the absolute paths would keep those files out of the
// compiler cache of a checkout in another folder.
namespace build_paths {
extern const char sourceDir[];               // the checkout
extern const char sampleDir[];               // sample/
extern const char fixtureDir[];              // tests/fixtures/
extern const char armatureFixtureDir[];      // the armature script test's files
extern const char sprite3dFixtureDir[];      // the 3D sprite script test's files
extern const char navmeshObj[];              // the navigation mesh's model
extern const char navmeshDir[];              // the mesh and settings generated from it
extern const char mutantDir[];               // where a failing file mutant is kept
extern const char peersDir[];                // tests/peers/
extern const char hostBinary[];              // the built host
extern const char minimalEgl[];              // startup_bench's floors
extern const char minimalEglHostLibraries[];
extern const char node[];                    // the peers' interpreters
extern const char python[];
}  // namespace build_paths
