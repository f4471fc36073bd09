/*
 * Checks JSON values against the type and range a loader asks for and copies each one out only
 * when it passes, so a default set beforehand survives a bad value. A refusal goes to Fail, which
 * words it with Message and appends it to _problems. Some readers build on others, such as FloatIn
 * on DoubleIn on Double, and the outer one adds no second problem when the inner one has failed.
 */
#include "Platform/Core/AssetFields.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

// The empty string is static because the returned reference must outlive the call. A reference to
// a recorded problem can be invalidated by a later Fail, as _problems may reallocate.
const std::string& AssetFields::Error() const {
    static const std::string none;
    return _problems.empty() ? none : _problems.front();
}

// An empty part drops out along with its separator: with no file name, field "id" and problem
// "missing" give "id: missing".
std::string AssetFields::Message(std::string_view field, std::string_view problem) const {
    std::string m = _file;
    if (!m.empty()) m += ": ";
    if (!field.empty()) {
        m += field;
        m += ": ";
    }
    m += problem;
    return m;
}

void AssetFields::Fail(std::string_view field, std::string_view problem) {
    _problems.push_back(Message(field, problem));
}

// The result points into v, so it holds only while v lives unmodified. A member that is present
// but null gives a non-null pointer to a JSON null.
const AssetFields::json* AssetFields::Member(const json& v, std::string_view key) {
    if (!v.is_object()) return nullptr;
    auto it = v.find(key);
    return it == v.end() ? nullptr : &*it;
}

// A value that is no object also counts as lacking the member, so call Object first to get a
// message about the type.
const AssetFields::json* AssetFields::Required(const json& object, std::string_view key,
                                               std::string_view field) {
    const json* m = Member(object, key);
    if (!m) Fail(field, "missing");
    return m;
}

bool AssetFields::Object(const json& v, std::string_view field) {
    if (v.is_object()) return true;
    Fail(field, fmt::format("expected an object, found {}", Describe(v)));
    return false;
}

bool AssetFields::Array(const json& v, std::string_view field) {
    if (v.is_array()) return true;
    Fail(field, fmt::format("expected a list, found {}", Describe(v)));
    return false;
}

bool AssetFields::Int32(const json& v, std::string_view field, int32_t& out) {
    return Int32In(v, field, std::numeric_limits<int32_t>::min(),
                   std::numeric_limits<int32_t>::max(), out);
}

bool AssetFields::Int32In(const json& v, std::string_view field, int32_t lo, int32_t hi,
                          int32_t& out) {
    // With the full range the message says that 3000000000 is not a 32-bit integer, rather than
    // quoting the limits.
    const bool full =
        lo == std::numeric_limits<int32_t>::min() && hi == std::numeric_limits<int32_t>::max();
    auto outside = [&](auto value) {
        Fail(field, full ? fmt::format("{} is not a 32-bit integer", value)
                         : fmt::format("{} is outside {}..{}", value, lo, hi));
        return false;
    };
    // Unsigned comes first because is_number_integer is true for it too, and reading
    // 18446744073709551615 as int64_t would turn it into -1, which could pass the range check.
    if (v.is_number_unsigned()) {
        const uint64_t u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return outside(u);
        const auto i = static_cast<int64_t>(u);
        if (i < lo || i > hi) return outside(u);
        out = static_cast<int32_t>(i);
        return true;
    }
    if (v.is_number_integer()) {
        const int64_t i = v.get<int64_t>();
        if (i < lo || i > hi) return outside(i);
        out = static_cast<int32_t>(i);
        return true;
    }
    // A whole number written as 3.0 lands here too, since it is stored as a floating-point value.
    Fail(field, fmt::format("expected an integer, found {}", Describe(v)));
    return false;
}

bool AssetFields::Float(const json& v, std::string_view field, float& out) {
    if (!v.is_number()) {
        Fail(field, fmt::format("expected a number, found {}", Describe(v)));
        return false;
    }
    // Below this a double rounds to a finite float (at most FLT_MAX).
    constexpr double FloatLimit = 3.4028235677973366e38;
    const double d = v.get<double>();
    if (!std::isfinite(d) || !(std::fabs(d) < FloatLimit)) {
        Fail(field, fmt::format("{} is outside the range of a 32-bit float", d));
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

// The range is checked in double, before narrowing, and Float's own limit is not applied, so lo
// and hi must themselves fit a float.
bool AssetFields::FloatIn(const json& v, std::string_view field, double lo, double hi, float& out) {
    double d = 0;
    if (!DoubleIn(v, field, lo, hi, d)) return false;
    out = static_cast<float>(d);
    return true;
}

bool AssetFields::Double(const json& v, std::string_view field, double& out) {
    if (!v.is_number()) {
        Fail(field, fmt::format("expected a number, found {}", Describe(v)));
        return false;
    }
    const double d = v.get<double>();
    if (!std::isfinite(d)) {
        Fail(field, fmt::format("{} is not a finite number", d));
        return false;
    }
    out = d;
    return true;
}

bool AssetFields::DoubleIn(const json& v, std::string_view field, double lo, double hi,
                           double& out) {
    double d = 0;
    if (!Double(v, field, d)) return false;
    if (!(d >= lo && d <= hi)) {
        Fail(field, fmt::format("{:g} is outside {:g}..{:g}", d, lo, hi));
        return false;
    }
    out = d;
    return true;
}

bool AssetFields::Bool(const json& v, std::string_view field, bool& out) {
    if (!v.is_boolean()) {
        Fail(field, fmt::format("expected true or false, found {}", Describe(v)));
        return false;
    }
    out = v.get<bool>();
    return true;
}

bool AssetFields::String(const json& v, std::string_view field, std::string& out) {
    if (!v.is_string()) {
        Fail(field, fmt::format("expected a string, found {}", Describe(v)));
        return false;
    }
    out = v.get<std::string>();
    return true;
}

bool AssetFields::NonEmptyString(const json& v, std::string_view field, std::string& out) {
    // Read into a local first so that an empty string does not overwrite out.
    std::string s;
    if (!String(v, field, s)) return false;
    if (s.empty()) {
        Fail(field, "expected a string, found an empty one");
        return false;
    }
    out = std::move(s);
    return true;
}

namespace {
std::string Listed(std::span<const std::string_view> names) {
    std::string list;
    for (std::string_view name : names) {
        if (!list.empty()) list += ", ";
        list += name;
    }
    return list;
}
}  // namespace

bool AssetFields::OneOf(const json& v, std::string_view field,
                        std::span<const std::string_view> names, size_t& index) {
    if (!v.is_string()) {
        Fail(field,
             fmt::format("expected a string (one of {}), found {}", Listed(names), Describe(v)));
        return false;
    }
    const std::string& s = v.get_ref<const std::string&>();
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == s) {
            index = i;
            return true;
        }
    }
    // dump quotes the value, and the replace handler substitutes a replacement character for
    // invalid UTF-8, where the default one would throw.
    Fail(field, fmt::format("{} is not one of {}",
                            v.dump(-1, ' ', false, json::error_handler_t::replace), Listed(names)));
    return false;
}

bool AssetFields::OnlyKeys(const json& object, std::string_view field,
                           std::span<const std::string_view> keys) {
    if (!Object(object, field)) return false;
    bool only = true;
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool known = false;
        for (std::string_view key : keys) known = known || it.key() == key;
        if (known) continue;
        only = false;
        // An empty key is named "" so that the message still names a field.
        const std::string key = it.key().empty() ? "\"\"" : it.key();
        const std::string path = field.empty() ? key : fmt::format("{}.{}", field, key);
        Fail(path, fmt::format("unknown key (expected one of {})", Listed(keys)));
    }
    return only;
}

std::string AssetFields::Describe(const json& v) {
    // Floats are tested first because is_number is true for them too: 2.5 and 2.0 are both
    // described as having a fraction, 2 as a plain number.
    if (v.is_number_float()) return "a number with a fraction";
    if (v.is_number()) return "a number";
    if (v.is_string()) return "a string";
    if (v.is_boolean()) return "a boolean";
    if (v.is_null()) return "null";
    if (v.is_array()) return "a list";
    if (v.is_object()) return "an object";
    return v.type_name();
}
