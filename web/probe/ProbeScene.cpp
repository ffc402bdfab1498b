/*
 * Fills a new scene with fixed objects: a tagged camera, a light, then one object per row of a
 * constant table. Each row carries mesh, position, scale and color, and a single loop turns it
 * into an object with a filter and a renderer. Nothing here is random or timed, so separate builds
 * can be compared pixel by pixel; changing a number changes the picture in both.
 */
#include "web/probe/ProbeScene.h"

#include <string>

#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Palette.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

namespace probe {

namespace {

struct Piece {
    engine::PrimitiveType mesh;
    engine::Vector3 position;
    engine::Vector3 scale;
    engine::Color color;
};

}  // namespace

void BuildProbeScene() {
    using engine::Palette;
    using engine::PrimitiveType;
    engine::SceneManager::CreateScene("Probe");
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    // Pitched down 58 degrees from height 24, the view axis meets the floor about 24 / tan 58 = 15
    // units ahead, near z = -2.
    cam->GetTransform()->SetPosition(engine::Vector3(0, 24, -17));
    cam->GetTransform()->SetRotation(engine::Quaternion::Euler(engine::Vector3(58, 0, 0)));
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClearFlags::Skybox;
    engine::GameObject* sun = engine::GameObject::Create("Sun");
    sun->GetTransform()->SetRotation(engine::Quaternion::Euler(engine::Vector3(50, -30, 0)));
    // The light keeps its component defaults; only its direction is chosen here.
    sun->AddComponent<engine::Light>();
    // Positions are centers, with y = 0 as the floor's top: -0.1 + 0.2 / 2. Side walls start at x
    // = 6.25 - 0.25 = 6, the floor's edge, and the end walls are 13 wide to close the corners.
    const Piece pieces[] = {
        {PrimitiveType::Box, {0, -0.1f, 0}, {12, 0.2f, 20}, Palette::Floor},
        {PrimitiveType::Box, {-6.25f, 0.75f, 0}, {0.5f, 1.5f, 20}, Palette::Wall},
        {PrimitiveType::Box, {6.25f, 0.75f, 0}, {0.5f, 1.5f, 20}, Palette::Wall},
        {PrimitiveType::Box, {0, 0.75f, -10.25f}, {13, 1.5f, 0.5f}, Palette::Wall},
        {PrimitiveType::Box, {0, 0.75f, 10.25f}, {13, 1.5f, 0.5f}, Palette::Wall},
        {PrimitiveType::Box, {-3.5f, 0.5f, 0}, {2, 1, 0.4f}, Palette::Wall},
        {PrimitiveType::Capsule, {0, 1, -6}, {1, 1, 1}, Palette::PlayerBlue},
        {PrimitiveType::Capsule, {-3, 1, 5}, {1, 1, 1}, Palette::OpponentOrange},
        {PrimitiveType::Capsule, {3, 1, 6}, {1, 1, 1}, Palette::OpponentOrange},
        {PrimitiveType::Sphere, {-2, 0.25f, -2}, {0.5f, 0.5f, 0.5f}, Palette::Ball},
        {PrimitiveType::Sphere, {2, 0.25f, -2.5f}, {0.5f, 0.5f, 0.5f}, Palette::Ball},
        {PrimitiveType::Sphere, {0, 0.25f, 1.5f}, {0.5f, 0.5f, 0.5f}, Palette::Ball},
    };
    // Numbers follow table order, so inserting a row renames the later pieces.
    int n = 0;
    for (const Piece& piece : pieces) {
        engine::GameObject* go = engine::GameObject::Create("Piece " + std::to_string(n++));
        go->GetTransform()->SetPosition(piece.position);
        go->GetTransform()->SetLocalScale(piece.scale);
        go->AddComponent<engine::MeshFilter>()->mesh = piece.mesh;
        go->AddComponent<engine::MeshRenderer>()->material.color = piece.color;
    }
}

}  // namespace probe
