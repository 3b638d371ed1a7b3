#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Appends `n` bytes from `data` in base64 (RFC 4648, with its padding).
void AppendBase64(std::string& out, const std::uint8_t* data, std::size_t n);
