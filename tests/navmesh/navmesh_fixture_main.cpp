// Writes the test navigation mesh: navmesh_fixture <model.obj> <mesh file> <settings file>.
#include <cstdio>
#include <string>

#include "navmesh_fixture.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <model.obj> <mesh file> <settings file>\n", argv[0]);
        return 2;
    }
    std::string error;
    if (!writeNavMeshFixture(argv[1], argv[2], argv[3], &error)) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
        return 1;
    }
    return 0;
}
