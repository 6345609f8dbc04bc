#pragma once
// UUIDs in their standard text form (lower-case hex, 8-4-4-4-12), RFC 4122 variant: random ones
// (version 4) for training runs, and name-based ones (version 5, SHA-1) for statements, so the
// same record always gives the same statement ids and a learning system can drop repeats.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace uuid {

std::string Random();
// Version 5 of `name` in the namespace `ns` (a UUID in text form; a malformed one counts as
// the nil UUID).
std::string NameBased(std::string_view ns, std::string_view name);
// Standard form, any version, RFC 4122 variant.
bool IsValid(std::string_view text);

// SHA-1 of `data` (for the name-based ids).
std::array<uint8_t, 20> Sha1(std::string_view data);

}  // namespace uuid
