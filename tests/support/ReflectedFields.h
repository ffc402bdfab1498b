#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Object.h"
#include "engine/reflect/ReadContext.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/scene/Component.h"

namespace test {

/// Sets a reflected field of `component` as a scene file would; a reference value resolves to `target`. Returns
/// false when the field is unknown or the value does not fit it.
inline bool SetField(engine::Component& component, std::string_view field, const nlohmann::ordered_json& value,
                     engine::Object* target = nullptr) {
    class Context final : public engine::ReadContext {
    public:
        explicit Context(engine::Object* target) : target(target) {}
        void Error(std::string_view) override { ok = false; }
        void Warning(std::string_view) override {}
        engine::Object* ResolveReference(const nlohmann::ordered_json&, const engine::TypeInfo&) override {
            return target;
        }
        int LayerFromName(std::string_view) override { return -1; }
        void PushPath(std::string_view) override {}
        void PopPath() override {}
        engine::Object* target;
        bool ok = true;
    };
    const engine::FieldInfo* info = component.Type().FindField(field);
    if (info == nullptr)
        return false;
    Context ctx(target);
    return info->read(static_cast<engine::Object*>(&component), value, ctx) && ctx.ok;
}

/// Points a reference field of `component` at `target`.
inline bool SetReference(engine::Component& component, std::string_view field, engine::Object* target) {
    return SetField(component, field, nlohmann::ordered_json{{"ref", "set by the test"}}, target);
}

}  // namespace test
