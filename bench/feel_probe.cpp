// How the player's body feels in the hand, measured on the real prefabs in the real Level0 (its opponent is
// sent away so that only the probe's own actions count):
//
//  - glide: distance the player slides after lifting the finger at full run speed;
//  - shove: the speed the player's own ball gives a still player when it comes back off the far wall, at the
//    slowest and the fastest level's ball speed, and how far the player slides from it (the path, wall bounces
//    included);
//  - drift: how far a player whose finger rests on the screen moves in 30 s;
//  - over-head displays: pairs of heart rows and score labels covering each other on screen in Level5.
//
// Each figure is printed for the body settings the game first shipped with (mass 1, no drag, bounciness 0.4,
// speed 400) and for the prefab as it is now. Run from the source tree: build/release/bench/bench_feel_probe
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AutoplayBot.h"
#include "engine/app/FrameLoop.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/assets/ObjectFile.h"
#include "engine/assets/ProjectFiles.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/math/Random.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/reflect/ReadContext.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/scene/Systems.h"
#include "engine/scene/Transform.h"
#include "game/match/BallController.h"
#include "game/match/BallThrower.h"
#include "game/match/BodyController.h"
#include "game/match/Enemy.h"
#include "game/match/OverheadDisplays.h"
#include "game/match/Player.h"
#include "game/match/PlayerInput.h"

namespace {

struct BodyTuning {
    const char* name;
    bool asShipped;  // keep the prefab's values
    float mass = 1.0f;
    float drag = 0.0f;
    float bounciness = 0.4f;
    float speed = 400.0f;
    float deadZoneInches = 0.0f;
};

struct Figures {
    float runSpeed = 0;
    float glide = 0;
    float shoveSpeed[2] = {0, 0};
    float shoveSlide[2] = {0, 0};
    float drift = 0;
};

constexpr float kBallSpeeds[2] = {30.0f, 40.0f};  // the slowest and the fastest level's balls

// Sets a reflected field the way a scene file does.
void SetField(engine::Component& component, std::string_view field, float value) {
    class Context final : public engine::ReadContext {
    public:
        void Error(std::string_view what) override {
            std::fprintf(stderr, "feel probe: %.*s\n", int(what.size()), what.data());
        }
        void Warning(std::string_view) override {}
        engine::Object* ResolveReference(const nlohmann::ordered_json&, const engine::TypeInfo&) override {
            return nullptr;
        }
        int LayerFromName(std::string_view) override { return -1; }
        void PushPath(std::string_view) override {}
        void PopPath() override {}
    };
    const engine::FieldInfo* info = component.Type().FindField(field);
    Context ctx;
    if (info != nullptr)
        info->read(static_cast<engine::Object*>(&component), nlohmann::ordered_json(value), ctx);
}

void Frames(int n) {
    for (int i = 0; i < n; ++i)
        engine::FrameLoop::RunFrame(engine::HeadlessRunner::kFrameSeconds);
}

engine::Vector3 Flat(engine::Vector3 v) {
    return engine::Vector3(v.x, 0, v.z);
}

bool StartLevel0(engine::ScriptedInputSource& input, std::string& error) {
    std::error_code ec;
    const std::filesystem::path data = std::filesystem::temp_directory_path(ec) / "dodgeball-feel-probe";
    std::filesystem::remove_all(data, ec);
    std::filesystem::create_directories(data, ec);
    engine::SceneRuntime::Reset();
    engine::PreferenceStore::Open(data);
    engine::Random::InitState(1);
    engine::ProjectFiles::LoadProjectSettings();
    if (!engine::ProjectFiles::LoadBuildList()) {
        error = "no build list (run from the source tree or set DODGEBALL_ASSETS)";
        return false;
    }
    engine::ObjectFile::Install();
    engine::Input::Install();
    engine::Input::SetSource(&input);
    if (!engine::FrameLoop::LoadFirstScene()) {
        error = "the first scene did not load";
        return false;
    }
    Frames(5);
    input.Press(engine::Vector2(360, 500));
    Frames(3);
    input.Release();
    Frames(20);
    for (Enemy* enemy : engine::FindObjectsOfType<Enemy>())
        enemy->GetGameObject()->SetActive(false);
    Frames(5);
    return engine::FindObjectOfType<Player>() != nullptr;
}

void Apply(const BodyTuning& t, engine::GameObject* player) {
    if (t.asShipped)
        return;
    auto* body = player->GetComponent<engine::Rigidbody>();
    body->mass = t.mass;
    body->drag = t.drag;
    player->GetComponent<engine::CapsuleCollider>()->material.bounciness = t.bounciness;
    SetField(*player->GetComponent<BodyController>(), "speed", t.speed);
    SetField(*player->GetComponent<PlayerInput>(), "deadZoneInches", t.deadZoneInches);
}

// Runs until the player is (nearly) still or `maxFrames` ran; returns the flat distance covered.
float SlideUntilStill(engine::Rigidbody& body, int maxFrames) {
    const engine::Vector3 from = body.Position();
    for (int i = 0; i < maxFrames; ++i) {
        Frames(1);
        if (Flat(body.Velocity()).Magnitude() < 0.05f)
            break;
    }
    return Flat(body.Position() - from).Magnitude();
}

bool Measure(const BodyTuning& tuning, Figures& f, std::string& error) {
    engine::ScriptedInputSource input;
    if (!StartLevel0(input, error))
        return false;
    engine::GameObject* player = engine::FindObjectOfType<Player>()->GetGameObject();
    Apply(tuning, player);
    auto& body = *player->GetComponent<engine::Rigidbody>();
    const float fullPull = 0.1f * static_cast<float>(std::max(engine::Screen::Width(), engine::Screen::Height()));

    // Glide: run forward at full speed for a second from the back of the court, then lift.
    body.SetPosition(engine::Vector3(0, body.Position().y, -8));
    Frames(2);
    input.Press(engine::Vector2(360, 500));
    Frames(1);
    input.MoveTo(engine::Vector2(360, 500 - fullPull));
    Frames(60);
    f.runSpeed = Flat(body.Velocity()).Magnitude();
    input.Release();
    f.glide = SlideUntilStill(body, 600);

    // Shove: the player stands still and throws its own ball at the far wall; the ball comes straight back at
    // the player, who catches it or is pushed by it.
    auto* thrower = player->GetComponent<BallThrower>();
    BallController* own = engine::FindObjectOfType<BallController>();
    for (int i = 0; i < 2; ++i) {
        body.SetPosition(engine::Vector3(0, body.Position().y, -5));
        body.SetVelocity(engine::Vector3::Zero());
        Frames(30);
        for (int frame = 0; frame < 120 && !thrower->HaveBall(); ++frame) {
            BallController* ball = thrower->Ball() != nullptr ? thrower->Ball() : own;
            auto* ballBody = ball->GetGameObject()->GetComponent<engine::Rigidbody>();
            ballBody->SetVelocity(engine::Vector3::Zero());
            ballBody->SetPosition(body.Position() + engine::Vector3(0, 0.5f, 0.5f));
            Frames(1);
        }
        if (!thrower->HaveBall()) {
            error = "the player never picked its ball up";
            return false;
        }
        SetField(*thrower->Ball(), "speed", kBallSpeeds[i]);
        input.Press(engine::Vector2(360, 500));
        Frames(2);
        input.Release();
        float peak = 0;
        float path = 0;
        for (int frame = 0; frame < 300; ++frame) {
            const engine::Vector3 before = body.Position();
            Frames(1);
            path += Flat(body.Position() - before).Magnitude();
            peak = std::max(peak, Flat(body.Velocity()).Magnitude());
        }
        f.shoveSpeed[i] = peak;
        f.shoveSlide[i] = path;
    }

    // Drift: a finger resting on the screen for 30 s, rolled two pixels off where it touched and wobbling by one.
    body.SetPosition(engine::Vector3(3, body.Position().y, -3));
    body.SetVelocity(engine::Vector3::Zero());
    Frames(60);
    const engine::Vector3 from = body.Position();
    input.Press(engine::Vector2(500, 600));
    for (int frame = 0; frame < 30 * 60; ++frame) {
        input.MoveTo(engine::Vector2(502.0f + static_cast<float>(frame % 3) - 1.0f, 600));
        Frames(1);
    }
    input.Release();
    Frames(1);
    f.drift = Flat(body.Position() - from).Magnitude();
    engine::Input::SetSource(nullptr);
    engine::SceneRuntime::Reset();
    return true;
}

// What went wrong with the over-head displays over the frames looked at.
struct DisplayFaults {
    int overlaps = 0;  ///< pairs of displays covering each other
    int covering = 0;  ///< displays covering the level label, the HUD row or the pause button
    int cut = 0;       ///< displays reaching past the screen's edge
    int player = 0;    ///< other characters' displays covering the player's character
};

// The over-head displays' faults in `samples` frames of Level5 played by the bot on a `width` x `height`
// screen, one frame in ten from its fifth second on; -1 overlaps on error.
DisplayFaults CountDisplayFaultsInLevel5(std::uint64_t seed, bool spread, int samples, int width, int height,
                                         std::string& error) {
    DisplayFaults faults;
    faults.overlaps = -1;
    std::error_code ec;
    const std::filesystem::path data = std::filesystem::temp_directory_path(ec) / "dodgeball-feel-probe";
    std::filesystem::remove_all(data, ec);
    std::filesystem::create_directories(data, ec);
    engine::SceneRuntime::Reset();
    engine::PreferenceStore::Open(data);
    engine::PreferenceStore::Shared().SetString("LevelInfo", "{\"CurrentLevelIndex\":5,\"FakeLevelIndex\":5}");
    engine::Random::InitState(static_cast<int>(seed));
    engine::ProjectFiles::LoadProjectSettings();
    if (!engine::ProjectFiles::LoadBuildList()) {
        error = "no build list (run from the source tree or set DODGEBALL_ASSETS)";
        return faults;
    }
    engine::ObjectFile::Install();
    engine::Input::Install();
    engine::Screen::SetSize(width, height);
    app::AutoplayBot bot(seed);
    engine::Input::SetSource(&bot);
    if (!engine::FrameLoop::LoadFirstScene()) {
        error = "the first scene did not load";
        return faults;
    }
    faults.overlaps = 0;
    Frames(2);
    for (int frame = 0, taken = 0; taken < samples && frame < 6000; ++frame) {
        OverheadDisplays* displays = engine::FindObjectOfType<OverheadDisplays>();
        if (displays == nullptr) {
            error = "Level5 has no OverheadDisplays";
            faults.overlaps = -1;
            return faults;
        }
        displays->SetSpreadApart(spread);
        Frames(1);
        if (frame >= 300 && frame % 10 == 0) {
            faults.overlaps += displays->CountOverlaps();
            faults.covering += displays->CountCoveringTheHud();
            faults.cut += displays->CountCutByTheScreenEdge();
            faults.player += displays->CountCoveringThePlayer();
            ++taken;
        }
    }
    engine::Input::SetSource(nullptr);
    engine::SceneRuntime::Reset();
    engine::Screen::Reset();
    return faults;
}

}  // namespace

int main() {
    const BodyTuning tunings[] = {
        {"first shipped (mass 1, drag 0, bounce 0.4, speed 400, no dead zone)", false},
        {"prefab now", true},
    };
    std::printf("%-66s %9s %8s %18s %18s %8s\n", "player body", "run u/s", "glide u", "shove u/s @30/@40",
                "slide u @30/@40", "drift u");
    for (const BodyTuning& t : tunings) {
        Figures f;
        std::string error;
        if (!Measure(t, f, error)) {
            std::fprintf(stderr, "feel probe: %s\n", error.c_str());
            return 1;
        }
        std::printf("%-66s %9.2f %8.2f %8.2f / %-7.2f %8.2f / %-7.2f %8.2f\n", t.name, f.runSpeed, f.glide,
                    f.shoveSpeed[0], f.shoveSpeed[1], f.shoveSlide[0], f.shoveSlide[1], f.drift);
    }

    std::printf("\nover-head displays in Level5 with the bot playing, 10 seeds x 20 frames per screen:\n");
    std::printf("  %-11s %-34s %9s %9s %9s %11s\n", "screen", "displays", "overlaps", "over HUD", "cut off",
                "over player");
    struct Size {
        int width, height;
    };
    for (const Size size : {Size{720, 1280}, Size{1280, 720}, Size{1080, 2400}, Size{2400, 1080}}) {
        for (const bool spread : {false, true}) {
            DisplayFaults total;
            for (std::uint64_t seed = 1; seed <= 10; ++seed) {
                std::string error;
                const DisplayFaults f = CountDisplayFaultsInLevel5(seed, spread, 20, size.width, size.height, error);
                if (f.overlaps < 0) {
                    std::fprintf(stderr, "feel probe: %s\n", error.c_str());
                    return 1;
                }
                total.overlaps += f.overlaps;
                total.covering += f.covering;
                total.cut += f.cut;
                total.player += f.player;
            }
            const std::string screen = std::to_string(size.width) + "x" + std::to_string(size.height);
            std::printf("  %-11s %-34s %9d %9d %9d %11d\n", screen.c_str(),
                        spread ? "moved apart (as the game does)" : "where the managers put them", total.overlaps,
                        total.covering, total.cut, total.player);
        }
    }
    return 0;
}
