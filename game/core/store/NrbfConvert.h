/*
 * Turns typed game values into the store's tagged values and back, with the converter chosen at
 * compile time by type. Scalars, texts and number arrays end the recursion; lists, pairs and
 * triples hand each part to the converter of that part's type, so a list of pairs needs no code of
 * its own. The primary template is only declared, so using a type without a specialisation fails
 * to compile.
 */
#pragma once

#include "engine/io/NrbfValue.h"
#include "game/core/common/ValuePair.h"
#include "game/core/common/ValueTriple.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Korvalde {

// How a game value is written into the store's MS-NRBF serialisation and read back: To gives the value's form,
// From reads it and throws engine::io::NrbfError when the form is of another kind or shape. Record types of other
// subsystems add their own specialisation.
template <class T>
struct NrbfConvert;

template <>
struct NrbfConvert<bool> {
    static engine::io::NrbfValue To(bool v) { return engine::io::NrbfValue::Bool(v); }
    static bool From(const engine::io::NrbfValue& v) { return v.AsBool(); }
};
template <>
struct NrbfConvert<int32_t> {
    static engine::io::NrbfValue To(int32_t v) { return engine::io::NrbfValue::Int32(v); }
    static int32_t From(const engine::io::NrbfValue& v) { return v.AsInt32(); }
};
template <>
struct NrbfConvert<int64_t> {
    static engine::io::NrbfValue To(int64_t v) { return engine::io::NrbfValue::Int64(v); }
    static int64_t From(const engine::io::NrbfValue& v) { return v.AsInt64(); }
};
template <>
struct NrbfConvert<float> {
    static engine::io::NrbfValue To(float v) { return engine::io::NrbfValue::Float(v); }
    static float From(const engine::io::NrbfValue& v) { return v.AsFloat(); }
};
template <>
struct NrbfConvert<double> {
    static engine::io::NrbfValue To(double v) { return engine::io::NrbfValue::Double(v); }
    static double From(const engine::io::NrbfValue& v) { return v.AsDouble(); }
};
template <>
struct NrbfConvert<std::string> {
    static engine::io::NrbfValue To(const std::string& v) { return engine::io::NrbfValue::String(v); }
    static std::string From(const engine::io::NrbfValue& v) { return v.AsString(); }
};

// An integer array (the technology levels of a tank). A list of integers written by an older build reads too.
template <>
struct NrbfConvert<std::vector<int32_t>> {
    static engine::io::NrbfValue To(const std::vector<int32_t>& v) { return engine::io::NrbfValue::Int32Array(v); }
    static std::vector<int32_t> From(const engine::io::NrbfValue& v) {
        using Kind = engine::io::NrbfValue::Kind;
        // Only the two list kinds are read item by item; any other kind is left to AsInt32Array.
        // To writes an array, so an old list changes its form the next time it is written.
        if (v.GetKind() != Kind::GenericList && v.GetKind() != Kind::List) return v.AsInt32Array();
        std::vector<int32_t> out;
        for (const auto& item : v.GetKind() == Kind::List ? v.AsList() : v.AsGenericList())
            out.push_back(item.AsInt32());
        return out;
    }
};
template <>
struct NrbfConvert<std::vector<float>> {
    static engine::io::NrbfValue To(const std::vector<float>& v) { return engine::io::NrbfValue::FloatArray(v); }
    static std::vector<float> From(const engine::io::NrbfValue& v) { return v.AsFloatArray(); }
};

// Any other list: a growable list of its items.
template <class T>
struct NrbfConvert<std::vector<T>> {
    // The full specialisations for int32_t and float items win over this one, so those vectors are
    // written as arrays. A vector with one ValuePair of 3 and 2 becomes a list holding one record
    // with Key 3 and Value 2.
    static engine::io::NrbfValue To(const std::vector<T>& v) {
        std::vector<engine::io::NrbfValue> items;
        items.reserve(v.size());
        for (const T& item : v)
            items.push_back(NrbfConvert<T>::To(item));
        return engine::io::NrbfValue::GenericList(std::move(items));
    }
    static std::vector<T> From(const engine::io::NrbfValue& v) {
        std::vector<T> out;
        // An item that throws ends the whole read; no shortened list is returned.
        for (const auto& item : v.AsGenericList())
            out.push_back(NrbfConvert<T>::From(item));
        return out;
    }
};

template <class T1, class T2>
struct NrbfConvert<ValuePair<T1, T2>> {
    static engine::io::NrbfValue To(const ValuePair<T1, T2>& v) {
        // The class name and the member names are part of the saved format: From looks them up by
        // the same texts, so renaming one makes existing saves unreadable.
        return engine::io::NrbfValue::Record(
            "ValuePair", {{"Key", NrbfConvert<T1>::To(v.Key)}, {"Value", NrbfConvert<T2>::To(v.Value)}});
    }
    static ValuePair<T1, T2> From(const engine::io::NrbfValue& v) {
        const engine::io::NrbfRecord& r = Record(v, "ValuePair");
        return ValuePair<T1, T2>(NrbfConvert<T1>::From(r.At("Key")), NrbfConvert<T2>::From(r.At("Value")));
    }
    // Checks the class name before any member is read, so a record of another type is refused even
    // if it has members of the same names. The reference returned must not outlive v.
    static const engine::io::NrbfRecord& Record(const engine::io::NrbfValue& v, const char* className) {
        const engine::io::NrbfRecord& r = v.AsRecord();
        if (r.className != className) throw engine::io::NrbfError("a " + r.className + " is not a " + className);
        return r;
    }
};

template <class T1, class T2, class T3>
struct NrbfConvert<ValueTriple<T1, T2, T3>> {
    static engine::io::NrbfValue To(const ValueTriple<T1, T2, T3>& v) {
        return engine::io::NrbfValue::Record("ValueTriple", {{"Key", NrbfConvert<T1>::To(v.Key)},
                                                             {"Value", NrbfConvert<T2>::To(v.Value)},
                                                             {"SecondValue", NrbfConvert<T3>::To(v.SecondValue)}});
    }
    static ValueTriple<T1, T2, T3> From(const engine::io::NrbfValue& v) {
        // The check is borrowed from the pair's converter; only the name passed in matters, so a
        // ValuePair record is refused here although it has Key and Value too.
        const engine::io::NrbfRecord& r = NrbfConvert<ValuePair<T1, T2>>::Record(v, "ValueTriple");
        return ValueTriple<T1, T2, T3>(NrbfConvert<T1>::From(r.At("Key")), NrbfConvert<T2>::From(r.At("Value")),
                                       NrbfConvert<T3>::From(r.At("SecondValue")));
    }
};

}  // namespace Korvalde
