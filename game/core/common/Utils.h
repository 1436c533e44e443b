#pragma once

#include "engine/core/Math.h"
#include "engine/core/Node.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace engine {
class Material;
struct RaycastHit;
}  // namespace engine

// Shared static helpers: the two-way ray test, pool filling, angle normalising, material exchange, digit parsing and
// listing the components of a node's children.
class Utils {
public:
    // A bounded list of the most recent items, oldest first.
    template <class T>
    class CicleList {
    public:
        explicit CicleList(int32_t size) : _size(size) {}

        int32_t Count() const { return static_cast<int32_t>(_list.size()); }
        bool Contains(const T& item) const { return std::find(_list.begin(), _list.end(), item) != _list.end(); }
        // Appends the item and drops the oldest when the bound is passed.
        void Add(T item) {
            _list.push_back(std::move(item));
            if (Count() > _size) _list.erase(_list.begin());
        }
        // Moves the item to the newest place (appending it when absent), without trimming.
        void ReAdd(T item) {
            auto it = std::find(_list.begin(), _list.end(), item);
            if (it != _list.end()) _list.erase(it);
            _list.push_back(std::move(item));
        }
        // The item `index` places back from the newest (0 is the newest).
        const T& GetAt(int32_t index) const {
            if (index < 0 || index >= Count()) throw std::out_of_range("Utils::CicleList: no item at that place");
            return _list[_list.size() - 1 - static_cast<size_t>(index)];
        }

    private:
        std::vector<T> _list;
        int32_t _size;
    };

    // Casts along `direction` over `maxDistance`, then back from the first hit (or from the far end) towards the
    // origin; `hitInfo` and the result are those of the ray back. Since rays do not report a collider they start
    // in, this finds what lies between the first hit and the origin as seen from the far side, including a
    // collider in which the origin itself lies.
    static bool TCPRaycast(const engine::Vector3& origin, const engine::Vector3& direction, engine::RaycastHit& hitInfo,
                           float maxDistance, int32_t layerMask);
    // Fills a pool: clones the node's present children in turn, under it and keeping their world poses, until it
    // has `count` children. A node without children stays as it is.
    static void GenerateObjects(engine::Node* parent, int32_t count);
    // Each component moved once into -180..180: values beyond -540 or 540 stay outside.
    static engine::Vector3 NormolizedAngle(const engine::Vector3& angles);
    static float PositiveOrZero(float num) { return num > 0.0f ? num : 0.0f; }
    // Gives the node's mesh renderer `targetMaterial` when its shared material is `currentMaterial` (or when
    // `currentMaterial` is none); with inChildren, the same for every descendant.
    static void ExchangeMaterial(engine::Node* target, const std::shared_ptr<engine::Material>& targetMaterial,
                                 const std::shared_ptr<engine::Material>& currentMaterial, bool inChildren);
    // The number made of the text's digits, in order; 0 without digits. Throws std::out_of_range when the digits
    // do not fit a 32-bit integer.
    static int32_t StringToInt(std::string_view str);
    // The tank's Strenght from the catalogue, cut toward zero, plus the sum of the technology levels: how bot
    // builds are compared.
    static int32_t CalcTankStrenght(int32_t tankID, const std::vector<int32_t>& technologies);

    // The T components of the node's children in order, with childofchild each followed by those of its own
    // descendants (depth first, pre-order).
    template <class T>
    static std::vector<T*> GetListOf(const engine::Node* parent, bool childofchild) {
        std::vector<T*> out;
        CollectListOf(parent, childofchild, out);
        return out;
    }

private:
    template <class T>
    static void CollectListOf(const engine::Node* parent, bool childofchild, std::vector<T*>& out) {
        for (size_t i = 0; i < parent->ChildCount(); ++i) {
            const engine::Node* child = parent->GetChild(i);
            if (T* t = child->GetComponent<T>()) out.push_back(t);
            if (childofchild) CollectListOf(child, childofchild, out);
        }
    }
};
