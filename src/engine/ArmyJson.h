#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <optional>

namespace kelmar {

// The value of a JSON integer, signed or unsigned; a floating-point value such as 3.0 is none,
// and so is an unsigned value beyond the signed 64-bit range.
inline std::optional<long long> integerValue(const nlohmann::json& value)
{
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<long long>::max()))
            return std::nullopt;
        return static_cast<long long>(u);
    }
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    return std::nullopt;
}

inline bool integerIn(const nlohmann::json& value, long long low, long long high)
{
    const std::optional<long long> number = integerValue(value);
    return number && *number >= low && *number <= high;
}

}  // namespace kelmar
