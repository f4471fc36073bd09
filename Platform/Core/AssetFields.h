#pragma once
// Reads typed fields out of a parsed JSON asset and words every problem one way:
//   "<file>: <field>: <problem>"
// where field is the path to the value ("items[2].id", "ads.rewarded"). Every loader reads its
// fields through this, so a bad value gets the same kind of message whichever file it is in.
//
// Each reader checks the value's type (and range) before it takes it, returns false when the
// value won't do, and records the problem. Problems are kept in the order found; a loader that
// stops at the first reads Error(), one that falls back to defaults and goes on reads them all.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

class AssetFields {
public:
    using json = nlohmann::json;

    // file: how the messages name the file; empty for a value that came from no file.
    explicit AssetFields(std::string file) : _file(std::move(file)) {}

    bool Failed() const { return !_problems.empty(); }
    // The first problem, or empty.
    const std::string& Error() const;
    const std::vector<std::string>& Problems() const { return _problems; }

    // Records a problem of a field ("" for the file as a whole).
    void Fail(std::string_view field, std::string_view problem);
    // The message for a problem, without recording it.
    std::string Message(std::string_view field, std::string_view problem) const;

    // A member of an object, or null when it is absent (or v is no object).
    static const json* Member(const json& v, std::string_view key);
    // A member that must be there: null and "missing" when it is not.
    const json* Required(const json& object, std::string_view key, std::string_view field);

    bool Object(const json& v, std::string_view field);
    bool Array(const json& v, std::string_view field);
    // Any 32-bit signed integer.
    bool Int32(const json& v, std::string_view field, int32_t& out);
    // A whole number from lo to hi.
    bool Int32In(const json& v, std::string_view field, int32_t lo, int32_t hi, int32_t& out);
    // A finite number that a 32-bit float holds.
    bool Float(const json& v, std::string_view field, float& out);
    bool FloatIn(const json& v, std::string_view field, double lo, double hi, float& out);
    bool Double(const json& v, std::string_view field, double& out);
    bool DoubleIn(const json& v, std::string_view field, double lo, double hi, double& out);
    bool Bool(const json& v, std::string_view field, bool& out);
    bool String(const json& v, std::string_view field, std::string& out);
    bool NonEmptyString(const json& v, std::string_view field, std::string& out);

    // A string that is one of names; index gets its place among them. The problems read
    // "\"maybe\" is not one of watch, close_early" and "expected a string (one of watch,
    // close_early), found a number".
    bool OneOf(const json& v, std::string_view field, std::span<const std::string_view> names,
               size_t& index);
    // The same for a closed set of values, each named by nameOf (RuntimePlatform::Name...).
    template <class T>
    bool OneOf(const json& v, std::string_view field, std::span<const T> values,
               std::string_view (*nameOf)(T), T& out) {
        std::vector<std::string_view> names;
        names.reserve(values.size());
        for (const T& value : values) names.push_back(nameOf(value));
        size_t i = 0;
        if (!OneOf(v, field, names, i)) return false;
        out = values[i];
        return true;
    }
    // An object whose keys are all among keys. Each other key is a problem of its own, named
    // by its path ("ads.banner: unknown key (expected one of rewarded, interstitial)"), so a
    // loader that goes on past it can report every one.
    bool OnlyKeys(const json& object, std::string_view field,
                  std::span<const std::string_view> keys);

    // "a string", "a number with a fraction", "a list"...: what a value is, in words.
    static std::string Describe(const json& v);

private:
    std::string _file;
    std::vector<std::string> _problems;
};
