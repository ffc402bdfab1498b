#include "game/match/OverheadDisplays.h"

#include <cmath>

#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/InterpolatedPose.h"
#include "engine/scene/Objects.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/KelMessageBus.h"
#include "game/foundation/VexLevelEvents.h"
#include "game/match/HealthManager.h"
#include "game/match/ScoreUI.h"

ENGINE_REGISTER(OverheadDisplays, "game.match") {
    Field("spreadApart", &OverheadDisplays::spreadApart);
    Field("gapPixels", &OverheadDisplays::gapPixels);
    Field("edgePixels", &OverheadDisplays::edgePixels);
    Field("bodyHeight", &OverheadDisplays::bodyHeight);
    Field("bodyRadius", &OverheadDisplays::bodyRadius);
}

namespace {

// Grows `box` by the screen rectangle of a world-space UI element at its own scale of 1: a score label's punch
// (a few frames at up to 2.5 times its size) must not send the displays around it hopping away and back.
void AddElement(const engine::Camera& camera, engine::GameObject* go, OverheadDisplays::ScreenBox& box, bool& any) {
    auto* rect = go->GetComponent<engine::RectTransform>();
    if (rect == nullptr)
        return;
    engine::Vector3 corners[4];
    rect->GetWorldCorners(corners);
    const engine::Vector3 scale = go->GetTransform()->LocalScale();
    if (scale.x > 0.0f && scale.y > 0.0f && (scale.x != 1.0f || scale.y != 1.0f)) {
        const engine::Vector3 pivot = go->GetTransform()->Position();
        const float shrink = 1.0f / std::fmax(scale.x, scale.y);
        for (engine::Vector3& c : corners)
            c = pivot + (c - pivot) * shrink;
    }
    engine::Vector3 onScreen[4];
    camera.WorldToScreenPoints(corners, onScreen, 4);
    for (const engine::Vector3& s : onScreen) {
        if (s.z <= 0.0f)
            continue;
        if (!any) {
            box = {s.x, s.y, s.x, s.y};
            any = true;
        }
        box.x0 = std::fmin(box.x0, s.x);
        box.y0 = std::fmin(box.y0, s.y);
        box.x1 = std::fmax(box.x1, s.x);
        box.y1 = std::fmax(box.y1, s.y);
    }
}

// The screen box of an overlay element, or false while it is hidden.
bool OverlayBox(const engine::Ref<engine::RectTransform>& rect, OverheadDisplays::ScreenBox& box) {
    if (!rect || !rect->GetGameObject()->ActiveInHierarchy())
        return false;
    const engine::ScreenRect r = rect->ScreenRectangle();
    box = {r.x, r.y, r.x + r.width, r.y + r.height};
    return r.width > 0.0f && r.height > 0.0f;
}

void Face(engine::Transform* t, const engine::Camera* camera) {
    if (camera != nullptr)
        t->LookAt(camera->GetTransform()->Position(), engine::Vector3::Up());
}

}  // namespace

void OverheadDisplays::Start() {
    health = engine::FindObjectOfType<HealthManager>();
    scores = engine::FindObjectOfType<ScoreUI>();
    keepClear.clear();
    const auto keep = [this](engine::Transform* t) {
        if (auto* rect = t != nullptr ? t->GetGameObject()->GetComponent<engine::RectTransform>() : nullptr)
            keepClear.emplace_back(rect);
    };
    keep(GetTransform()->Find("Hearts"));
    keep(GetTransform()->Find("Score"));
    if (engine::Transform* canvas = GetTransform()->Parent()) {
        keep(canvas->Find("LevelLabel"));
        keep(canvas->Find("PauseMenu/PauseButton"));
        // Found now, while it still sits in its home: the tutorial moves the panel to its steps' anchor later.
        keep(canvas->Find("Tutorial/Overlay/PanelHome/InfoPanel"));
    }
    KelMessageBus::OnEvent<VexLevelEvents::OnSuccess>()
        .Subscribe([this](const VexLevelEvents::OnSuccess&) { HideWorldDisplays(); })
        .AddTo(disposables);
    KelMessageBus::OnEvent<VexLevelEvents::OnFail>()
        .Subscribe([this](const VexLevelEvents::OnFail&) { HideWorldDisplays(); })
        .AddTo(disposables);
}

void OverheadDisplays::OnTeardown() {
    disposables.Dispose();
}

void OverheadDisplays::HideWorldDisplays() {
    // The end screen's dim layer lies over the world; rows and labels showing through it would cross its text.
    for (engine::Component* manager :
         {static_cast<engine::Component*>(health.Get()), static_cast<engine::Component*>(scores.Get())}) {
        if (manager == nullptr)
            continue;
        if (auto* canvas = manager->GetGameObject()->GetComponentInChildren<engine::Canvas>(true))
            canvas->GetGameObject()->SetActive(false);
    }
}

void OverheadDisplays::Collect() {
    displays.clear();
    if (!health)
        return;
    for (const auto& [character, row] : health->HealthBarDictionary()) {
        Display d;
        d.character = character;
        d.row = row;
        if (scores) {
            if (const auto* label = scores->TextDictionary().Find(character); label != nullptr && *label)
                d.label = engine::Ref<engine::GameObject>((*label)->GetGameObject());
        }
        displays.push_back(d);
    }
}

bool OverheadDisplays::BoxOf(const Display& d, ScreenBox& outBox) const {
    return BoxOf(engine::Camera::Main(), d, outBox);
}

bool OverheadDisplays::BoxOf(const engine::Camera* camera, const Display& d, ScreenBox& outBox) {
    if (camera == nullptr)
        return false;
    bool any = false;
    if (engine::GameObject* row = d.row.Get(); row != nullptr && row->ActiveInHierarchy())
        AddElement(*camera, row, outBox, any);
    if (engine::GameObject* label = d.label.Get(); label != nullptr && label->ActiveInHierarchy())
        AddElement(*camera, label, outBox, any);
    return any;
}

void OverheadDisplays::Shift(const Display& d, float dx, float dy) const {
    const engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr || (dx == 0.0f && dy == 0.0f) || !d.character)
        return;
    // Move in the screen's plane at the display's own depth, so a push of n pixels is n pixels there.
    const engine::Vector3 anchor = d.row ? d.row->GetTransform()->Position() : d.character->Position();
    const engine::Vector3 s = camera->WorldToScreenPoint(anchor);
    const engine::Vector3 moved = camera->ScreenToWorldPoint(engine::Vector3(s.x + dx, s.y + dy, s.z));
    const engine::Vector3 delta = moved - anchor;
    for (const engine::Ref<engine::GameObject>& part : {d.row, d.label}) {
        if (!part)
            continue;
        engine::Transform* t = part->GetTransform();
        t->SetPosition(t->Position() + delta);
        Face(t, camera);
    }
}

void OverheadDisplays::LateUpdate() {
    if (!health)
        return;
    if (displays.size() != health->HealthBarDictionary().Count())
        Collect();
    const engine::Camera* camera = engine::Camera::Main();
    for (const Display& d : displays) {
        if (!d.character)
            continue;
        // Where the character is drawn this frame, so that its display moves as smoothly as it does.
        engine::Vector3 at;
        engine::Quaternion turn;
        engine::InterpolatedPose::Of(*d.character, at, turn);
        if (d.row) {
            d.row->GetTransform()->SetPosition(at + health->UiPositionOffset());
            Face(d.row->GetTransform(), camera);
        }
        if (d.label && scores) {
            d.label->GetTransform()->SetPosition(at + scores->ScorePositionOffset());
            Face(d.label->GetTransform(), camera);
        }
    }
    if (!spreadApart)
        return;
    placed.clear();
    // The fixed overlay goes first: no display may cover the level label, the HUD row or the pause button.
    for (const engine::Ref<engine::RectTransform>& rect : keepClear) {
        ScreenBox box;
        if (OverlayBox(rect, box))
            placed.push_back(box);
    }
    const std::size_t fixedCount = placed.size();
    for (const Display& d : displays) {
        ScreenBox box;
        if (!BoxOf(camera, d, box))
            continue;
        float feetY = box.y0;
        if (camera != nullptr && d.character)
            feetY = camera->WorldToScreenPoint(d.character->Position()).y;
        // A display moved across the screen turns to face the camera and its parts lie at other depths, so it
        // is measured again where it landed and, if it still meets something, moved on from there.
        for (int attempt = 0; attempt < 3; ++attempt) {
            const Offset move = FindPlace(box, feetY, fixedCount);
            if (move.dx == 0.0f && move.dy == 0.0f)
                break;
            Shift(d, move.dx, move.dy);
            if (!BoxOf(camera, d, box))
                break;
        }
        placed.push_back(box);
        // The player must see their own character: the displays placed after theirs keep off it where they can.
        ScreenBox body;
        if (&d == &displays.front() && BodyBox(camera, d, body))
            placed.push_back(body);
    }
}

bool OverheadDisplays::BodyBox(const engine::Camera* camera, const Display& d, ScreenBox& outBox) const {
    if (camera == nullptr || !d.character)
        return false;
    engine::Vector3 at;
    engine::Quaternion turn;
    engine::InterpolatedPose::Of(*d.character, at, turn);
    const engine::Vector3 up(0.0f, bodyHeight, 0.0f);
    const engine::Vector3 side = camera->GetTransform()->Right() * bodyRadius;
    const engine::Vector3 points[4] = {at - side, at + side, at + up - side, at + up + side};
    engine::Vector3 onScreen[4];
    camera->WorldToScreenPoints(points, onScreen, 4);
    bool any = false;
    for (const engine::Vector3& p : onScreen) {
        if (p.z <= 0.0f)
            continue;
        if (!any)
            outBox = {p.x, p.y, p.x, p.y};
        any = true;
        outBox = {std::fmin(outBox.x0, p.x), std::fmin(outBox.y0, p.y), std::fmax(outBox.x1, p.x),
                  std::fmax(outBox.y1, p.y)};
    }
    return any;
}

int OverheadDisplays::CountCoveringThePlayer() const {
    ScreenBox body;
    if (displays.empty() || !BodyBox(engine::Camera::Main(), displays.front(), body))
        return 0;
    int covering = 0;
    for (std::size_t i = 1; i < displays.size(); ++i) {
        ScreenBox a;
        if (BoxOf(displays[i], a) && a.Overlaps(body))
            ++covering;
    }
    return covering;
}

OverheadDisplays::Offset OverheadDisplays::FitOnScreen(const ScreenBox& box, Offset move) const {
    const float width = static_cast<float>(engine::Screen::Width());
    const float height = static_cast<float>(engine::Screen::Height());
    const auto fit = [this](float low, float high, float limit, float shift) {
        if (low + shift < edgePixels)
            return edgePixels - low;
        if (high + shift > limit - edgePixels)
            return std::fmax(edgePixels - low, limit - edgePixels - high);
        return shift;
    };
    return {fit(box.x0, box.x1, width, move.dx), fit(box.y0, box.y1, height, move.dy)};
}

OverheadDisplays::Offset OverheadDisplays::FindPlace(const ScreenBox& box, float feetY, std::size_t fixedCount) const {
    // Candidate moves: none, just beside or just above or below any box already placed, or under the
    // character's feet, in every pairing of a sideways and an up-or-down move, each pulled fully onto the
    // screen. The nearest that covers no fixed element and no other display wins; where every one covers a
    // display, the nearest covering the fewest. The fixed elements and the screen's edge are never given up.
    Offset best = FitOnScreen(box, {0.0f, 0.0f});
    int bestCovered = -1;
    float bestDistance = 0.0f;
    const auto consider = [&](float dx, float dy) {
        const Offset move = FitOnScreen(box, {dx, dy});
        const ScreenBox moved{box.x0 + move.dx, box.y0 + move.dy, box.x1 + move.dx, box.y1 + move.dy};
        int covered = 0;
        for (std::size_t i = 0; i < placed.size(); ++i) {
            if (!moved.Overlaps(placed[i]))
                continue;
            if (i < fixedCount)
                return;
            ++covered;
        }
        const float distance = std::hypot(move.dx, move.dy);
        if (bestCovered < 0 || covered < bestCovered || (covered == bestCovered && distance < bestDistance)) {
            best = move;
            bestCovered = covered;
            bestDistance = distance;
        }
    };
    const auto eachDy = [&](float dx) {
        consider(dx, 0.0f);
        consider(dx, feetY - gapPixels - box.y1);
        for (const ScreenBox& p : placed) {
            consider(dx, p.y1 + gapPixels - box.y0);
            consider(dx, p.y0 - gapPixels - box.y1);
        }
    };
    eachDy(0.0f);
    for (const ScreenBox& p : placed) {
        eachDy(p.x1 + gapPixels - box.x0);
        eachDy(p.x0 - gapPixels - box.x1);
    }
    return best;
}

int OverheadDisplays::CountCoveringTheHud() const {
    int covering = 0;
    for (const Display& d : displays) {
        ScreenBox a;
        if (!BoxOf(d, a))
            continue;
        for (const engine::Ref<engine::RectTransform>& rect : keepClear) {
            ScreenBox b;
            if (OverlayBox(rect, b) && a.Overlaps(b)) {
                ++covering;
                break;
            }
        }
    }
    return covering;
}

int OverheadDisplays::CountCutByTheScreenEdge() const {
    const float width = static_cast<float>(engine::Screen::Width());
    const float height = static_cast<float>(engine::Screen::Height());
    int cut = 0;
    for (const Display& d : displays) {
        ScreenBox a;
        if (BoxOf(d, a) && (a.x0 < 0.0f || a.y0 < 0.0f || a.x1 > width || a.y1 > height))
            ++cut;
    }
    return cut;
}

int OverheadDisplays::CountOverlaps() const {
    int overlaps = 0;
    for (std::size_t i = 0; i < displays.size(); ++i) {
        ScreenBox a;
        if (!BoxOf(displays[i], a))
            continue;
        for (std::size_t j = i + 1; j < displays.size(); ++j) {
            ScreenBox b;
            if (BoxOf(displays[j], b) && a.Overlaps(b))
                ++overlaps;
        }
    }
    return overlaps;
}
