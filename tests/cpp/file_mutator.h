#pragma once

// Mutants of a file: the ways a file from outside goes wrong, made from a
// good one. Text formats are mutated at the byte level, with no parser of
// their own: records are found by matching brackets, tags or lines, numbers
// by scanning for them. Binary formats know where their length fields are
// and keep their checksums right, so that a mutant reaches the decoder
// rather than its checksum test.
#include <random>
#include <string>
#include <vector>

namespace file_mutator {

enum class Format {
    Json,
    Xml,
    Lines,   // one record a line (OBJ, MTL, atlases, bitmap fonts)
    Braces,  // property files: lines, and `name id { ... }` namespaces
    Png,
    Jpeg,
    Tga,
    NavMesh,
};

enum class Kind {
    Truncate,    // cut at a random point
    Flip,        // a few bytes flipped or replaced
    EdgeNumber,  // a number swapped for an edge value (0, -1, 1e39, 2^31, NaN...)
    Duplicate,   // a record repeated, up to a few hundred thousand times
    Deepen,      // a record wrapped in its ancestor's text, up to 100 000 levels
    Length,      // a length or size field of a binary format changed
};

const char* kindName(Kind kind);
// The kinds that mean something for the format.
std::vector<Kind> kindsOf(Format format);

// No mutant grows past this (a duplicated or deepened record stops short).
inline constexpr std::size_t kMaxMutantBytes = 4u << 20;

// A mutant of `original`: different from it, as long as the format holds
// something the kind can change (else the original itself).
std::string mutate(const std::string& original, Format format, Kind kind, std::mt19937& random);

}  // namespace file_mutator
