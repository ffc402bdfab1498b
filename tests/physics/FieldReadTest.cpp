/*
 * Checks that physics and navigation components can be filled from JSON through their reflected
 * fields. Read looks up each JSON key in the type information of the target and lets the field
 * found there convert the value. Problems with a value go to the context passed along, here one
 * that just stores the messages, so a test can examine both the component and what was reported.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/navigation/NavMeshAgent.h"
#include "engine/reflect/ReadContext.h"
#include "engine/reflect/TypeInfo.h"
#include "tests/physics/PhysicsTestSupport.h"

namespace {

/// Collects the errors a field read reports.
class RecordingContext final : public engine::ReadContext {
public:
    void Error(std::string_view message) override { errors.emplace_back(message); }
    // Warnings share the list with errors, so an empty list means that neither was raised.
    void Warning(std::string_view message) override { errors.emplace_back(message); }
    // The JSON in these tests names no objects and no layers, so this and the layer lookup return
    // fixed answers.
    engine::Object* ResolveReference(const nlohmann::ordered_json&, const engine::TypeInfo&) override {
        return nullptr;
    }
    int LayerFromName(std::string_view) override { return -1; }
    void PushPath(std::string_view) override {}
    void PopPath() override {}
    std::vector<std::string> errors;
};

// Reads `json` into `target` the way the scene loader does: field by field, by name.
void Read(engine::Component* target, const char* json, RecordingContext& ctx) {
    const auto fields = nlohmann::ordered_json::parse(json);
    for (const auto& [name, value] : fields.items()) {
        const engine::FieldInfo* f = target->Type().FindField(name);
        // A misspelt field name fails here with its name. The assertion leaves only Read, and the
        // calling test carries on.
        ASSERT_NE(f, nullptr) << name;
        f->read(static_cast<engine::Object*>(target), value, ctx);
    }
}

TEST(FieldReadTest, SceneFilesSetBodiesCollidersAndAgentsByFieldName) {
    test::SceneContext ctx;
    engine::GameObject* go = ctx.Make("Player");
    // The object stays inactive throughout, so the fields are set without the components ever
    // going live.
    go->SetActive(false);
    auto* body = go->AddComponent<engine::Rigidbody>();
    auto* capsule = go->AddComponent<engine::CapsuleCollider>();
    auto* agent = go->AddComponent<engine::NavMeshAgent>();
    RecordingContext read;
    Read(body, R"({"mass": 2, "constraints": ["FreezeRotation", "FreezePositionY"], "isKinematic": true})", read);
    Read(capsule,
         R"({"radius": 0.4, "height": 1.8, "center": [0, 0.9, 0], "isTrigger": false,
             "material": {"bounciness": 1, "bounceCombine": "Maximum"}})",
         read);
    Read(agent, R"({"speed": 5, "stoppingDistance": 0.5, "updateRotation": false})", read);
    EXPECT_TRUE(read.errors.empty());
    EXPECT_EQ(body->mass, 2.0f);
    // The names in the array are combined as bits: 112 | 4 is 116, which would not come out if a
    // later name replaced an earlier one.
    EXPECT_EQ(static_cast<int>(body->constraints), 112 | 4);
    EXPECT_TRUE(body->isKinematic);
    EXPECT_EQ(capsule->radius, 0.4f);
    EXPECT_EQ(capsule->center, engine::Vector3(0, 0.9f, 0));
    EXPECT_EQ(capsule->material.bounciness, 1.0f);
    EXPECT_EQ(capsule->material.bounceCombine, engine::PhysicMaterialCombine::Maximum);
    EXPECT_EQ(agent->speed, 5.0f);
    EXPECT_FALSE(agent->updateRotation);
}

TEST(FieldReadTest, AnUnknownConstraintNameIsReportedAndLeavesTheValue) {
    test::SceneContext ctx;
    auto* body = ctx.Make("Ball")->AddComponent<engine::Rigidbody>();
    RecordingContext read;
    // The field itself exists, so Read's own assertion passes. It is the value that is refused,
    // and the constraints keep their default.
    Read(body, R"({"constraints": ["FreezeSideways"]})", read);
    EXPECT_FALSE(read.errors.empty());
    EXPECT_EQ(body->constraints, engine::RigidbodyConstraints::None);
}

}  // namespace
