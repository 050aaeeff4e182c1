/*
 * Wraps a byte vector, with null and empty as one state: at size 0, getBytes gives a null pointer
 * even if the buffer was filled before.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace cocos2d {

// An owned byte buffer.
class Data {
public:
    Data() = default;
    explicit Data(std::vector<std::uint8_t> bytes) : _bytes(std::move(bytes)) {}

    const std::uint8_t* getBytes() const { return _bytes.empty() ? nullptr : _bytes.data(); }
    std::size_t getSize() const { return _bytes.size(); }
    bool isNull() const { return _bytes.empty(); }
    void clear() { _bytes.clear(); }

private:
    std::vector<std::uint8_t> _bytes;
};

} // namespace cocos2d
