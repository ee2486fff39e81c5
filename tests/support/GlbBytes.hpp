#pragma once
// Small binary glTF files made in a test: a description and its buffer laid out as the
// container asks (a 12-byte header, the JSON chunk padded with spaces, the binary chunk with
// zeros), and a triangle to build them around.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace canopy::test {

inline void appendWord(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    }
}

/// The .glb of `json` with `bin` as its binary chunk (none when empty).
inline std::string glbBytes(std::string json, std::string bin) {
    while (json.size() % 4) {
        json.push_back(' ');
    }
    while (bin.size() % 4) {
        bin.push_back('\0');
    }
    std::string out = "glTF";
    appendWord(out, 2);
    appendWord(
        out, static_cast<std::uint32_t>(12 + 8 + json.size() + (bin.empty() ? 0 : 8 + bin.size())));
    appendWord(out, static_cast<std::uint32_t>(json.size()));
    out += "JSON";
    out += json;
    if (!bin.empty()) {
        appendWord(out, static_cast<std::uint32_t>(bin.size()));
        out += std::string("BIN\0", 4);
        out += bin;
    }
    return out;
}

template <class T> void appendValues(std::string& out, const std::vector<T>& values) {
    const std::size_t at = out.size();
    out.resize(at + values.size() * sizeof(T));
    std::memcpy(out.data() + at, values.data(), values.size() * sizeof(T));
}

/// One triangle in glTF's own axes, with normals, colours, a wind weight and indices:
/// positions at byte 0 (36), normals at 36 (36), colours at 72 (48), sway at 120 (12),
/// indices at 132 (6).
inline std::string triangleBuffer() {
    std::string bin;
    appendValues<float>(bin, {1, 0, 0, 0, 1, 0, 0, 0, 2});
    appendValues<float>(bin, {0.6f, 0, 0.8f, 0.6f, 0, 0.8f, 0.6f, 0, 0.8f});
    appendValues<float>(bin, {1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 0.5f});
    appendValues<float>(bin, {0, 0.5f, 1});
    appendValues<std::uint16_t>(bin, {0, 1, 2});
    return bin;
}

/// A description of triangleBuffer(): one mesh of one primitive, one material, a node moved
/// along x in the default scene and a second node in a scene named "LOD1". `{PRIMITIVE}`,
/// `{NODE}` and `{MATERIAL}` are filled by the caller's changes.
inline std::string triangleDescription(const std::string& primitiveExtra = "",
                                       const std::string& nodeExtra = "",
                                       const std::string& materialExtra = "") {
    return R"({"asset":{"version":"2.0"},"scene":0,
  "scenes":[{"nodes":[0]},{"name":"LOD1","nodes":[1]}],
  "nodes":[{"name":"Near","mesh":0,"translation":[2,0,0])" +
           nodeExtra + R"(},{"name":"Far","mesh":0}],
  "materials":[{"name":"Leaf","pbrMetallicRoughness":{"baseColorFactor":[0.5,0.25,1,1]})" +
           materialExtra + R"(}],
  "meshes":[{"primitives":[{"attributes":{"POSITION":0,"NORMAL":1,"COLOR_0":2,"_SWAY":3},
    "indices":4,"material":0)" +
           primitiveExtra + R"(}]}],
  "buffers":[{"byteLength":140}],
  "bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":36},{"buffer":0,"byteOffset":36,"byteLength":36},
    {"buffer":0,"byteOffset":72,"byteLength":48},{"buffer":0,"byteOffset":120,"byteLength":12},
    {"buffer":0,"byteOffset":132,"byteLength":6}],
  "accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3","min":[0,0,0],"max":[1,1,2]},
    {"bufferView":1,"componentType":5126,"count":3,"type":"VEC3"},
    {"bufferView":2,"componentType":5126,"count":3,"type":"VEC4"},
    {"bufferView":3,"componentType":5126,"count":3,"type":"SCALAR"},
    {"bufferView":4,"componentType":5123,"count":3,"type":"SCALAR"}]})";
}

} // namespace canopy::test
