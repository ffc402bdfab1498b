#pragma once

#include <cstddef>
#include <limits>
#include <ranges>
#include <stdexcept>
#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

/// Operations on components: adding and finding siblings, and picking the nearest of several.
///
/// The nearest-of operations take any range whose elements are component pointers (T*) or engine::Ref<T>, and
/// return an element of it (null when none qualifies). Only a Ref can tell that its component was destroyed;
/// a raw pointer must be alive or null.
class KelComponentExt {
public:
    /// Holds only static members.
    KelComponentExt() = delete;

    /// Adds a new T to the scene object that carries `src` and returns it.
    template <class T>
    static T* AddComponent(const engine::Component& src) {
        return src.GetGameObject()->template AddComponent<T>();
    }
    /// The T on `src`'s scene object (a destroyed one counts as none), else a newly added one.
    template <class T>
    static T* GetOrAddComponent(const engine::Component& src) {
        if (T* existing = src.GetGameObject()->template GetComponent<T>())
            return existing;
        return AddComponent<T>(src);
    }
    /// True when `src`'s scene object carries a T that is not destroyed.
    template <class T>
    static bool HasComponent(const engine::Component& src) {
        return src.GetGameObject()->template GetComponent<T>() != nullptr;
    }

    /// The element whose transform is nearest to `toPoint` by squared distance; null, destroyed elements are
    /// skipped; ties keep the lowest index; null when none is left.
    template <std::ranges::input_range R>
    static std::ranges::range_value_t<R> GetClosest(const R& collection, engine::Vector3 toPoint) {
        using Element = std::ranges::range_value_t<R>;
        Element result{};
        float best = std::numeric_limits<float>::infinity();
        for (const Element& element : collection) {
            auto* target = Target(element);
            if (target == nullptr)
                continue;
            const float distance = (target->GetTransform()->Position() - toPoint).SqrMagnitude();
            if (distance < best) {
                best = distance;
                result = element;
            }
        }
        return result;
    }
    /// GetClosest of a collection that may be missing (null gives null).
    template <std::ranges::input_range R>
    static std::ranges::range_value_t<R> GetClosest(const R* collection, engine::Vector3 toPoint) {
        return collection != nullptr ? GetClosest(*collection, toPoint) : std::ranges::range_value_t<R>{};
    }

    /// The element whose transform is nearest to `src`'s by distance (src itself counts, at distance 0); ties
    /// keep the earliest; null for an empty range. Throws std::invalid_argument at a null or destroyed element.
    template <std::ranges::input_range R>
    static std::ranges::range_value_t<R> GetSoClosest(const engine::Component& src, const R& list) {
        using Element = std::ranges::range_value_t<R>;
        const engine::Vector3 origin = src.GetTransform()->Position();
        Element result{};
        float best = std::numeric_limits<float>::max();
        std::size_t index = 0;
        for (const Element& element : list) {
            auto* target = Target(element);
            if (target == nullptr)
                throw std::invalid_argument("GetSoClosest: element " + std::to_string(index) + " is null or destroyed");
            const float distance = engine::Vector3::Distance(origin, target->GetTransform()->Position());
            if (distance < best) {
                best = distance;
                result = element;
            }
            ++index;
        }
        return result;
    }

private:
    template <class T>
    static T* Target(T* element) {
        return element;
    }
    template <class T>
    static T* Target(const engine::Ref<T>& element) {
        return element.Get();
    }
};
