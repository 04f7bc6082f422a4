#pragma once

// One value on its way into or out of the database engine, in the engine's
// own storage classes. Text is the system's 8-bit text; it is turned into its
// stored form (sqltext.h) when it is bound.

#include <cstdint>
#include <string>

struct SqlValue {
    enum class Type { Null, Integer, Real, Text, Blob };

    Type type = Type::Null;
    std::int64_t integer = 0;
    double real = 0.0;
    std::string bytes; // Text and Blob

    static SqlValue Null() { return {}; }
    static SqlValue Integer(std::int64_t v) { return {Type::Integer, v, 0.0, {}}; }
    static SqlValue Real(double v) { return {Type::Real, 0, v, {}}; }
    static SqlValue Text(std::string v) { return {Type::Text, 0, 0.0, std::move(v)}; }
    static SqlValue Blob(std::string v) { return {Type::Blob, 0, 0.0, std::move(v)}; }
};
