#include "engine/render/Draw2D.h"

#include <cfloat>

#include "engine/assets/Texture.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/render/UiFonts.h"
#include "engine/render/UiRenderer.h"

// 2D drawing goes through Dear ImGui's draw lists: they already batch shapes, anti-alias edges and lay out
// text from a font atlas into a handful of draw calls, and the debug overlay needs ImGui anyway. Our
// coordinates have y up from the bottom; ImGui's go down from the top, so every point is flipped here.

namespace engine {
namespace {

ImVec2 Flip(Vector2 p) {
    return ImVec2(p.x, UiRenderer::FrameHeight() - p.y);
}

ImU32 Pack(const Color& c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

// ImGui fringes edges outward only for corners in clockwise order on screen; accept either order.
bool Clockwise(const Vector2 corners[4]) {
    float area = 0.0f;
    for (int i = 0; i < 4; ++i) {
        const Vector2 a = corners[i];
        const Vector2 b = corners[(i + 1) % 4];
        area += a.x * b.y - b.x * a.y;
    }
    return area <= 0.0f;  // y up: a negative signed area runs clockwise
}

}  // namespace

bool Draw2D::Drawing() {
    return UiRenderer::DrawList() != nullptr;
}

void Draw2D::Rect(const ScreenRect& rect, const Color& color) {
    ImDrawList* list = UiRenderer::DrawList();
    if (list == nullptr || rect.width <= 0 || rect.height <= 0)
        return;
    list->AddRectFilled(Flip({rect.x, rect.y + rect.height}), Flip({rect.x + rect.width, rect.y}), Pack(color));
}

void Draw2D::Quad(const Vector2 corners[4], const Color& color) {
    ImDrawList* list = UiRenderer::DrawList();
    if (list == nullptr)
        return;
    if (Clockwise(corners))
        list->AddQuadFilled(Flip(corners[0]), Flip(corners[1]), Flip(corners[2]), Flip(corners[3]), Pack(color));
    else
        list->AddQuadFilled(Flip(corners[3]), Flip(corners[2]), Flip(corners[1]), Flip(corners[0]), Pack(color));
}

void Draw2D::Image(const Vector2 corners[4], const Texture& texture, Vector2 uvMin, Vector2 uvMax, const Color& tint) {
    ImDrawList* list = UiRenderer::DrawList();
    if (list == nullptr)
        return;
    // Texture rows run bottom-up like GL's, so uv (0, 0) is the bottom-left corner as given.
    list->AddImageQuad(UiRenderer::TextureId(texture), Flip(corners[0]), Flip(corners[1]), Flip(corners[2]),
                       Flip(corners[3]), ImVec2(uvMin.x, uvMin.y), ImVec2(uvMin.x, uvMax.y), ImVec2(uvMax.x, uvMax.y),
                       ImVec2(uvMax.x, uvMin.y), Pack(tint));
}

void Draw2D::Polygon(const Vector2* points, int count, Vector2 centre, const Color& color) {
    ImDrawList* list = UiRenderer::DrawList();
    if (list == nullptr || points == nullptr || count < 3)
        return;
    const ImU32 col = Pack(color);
    const ImVec2 uv = ImGui::GetFontTexUvWhitePixel();
    float area = 0.0f;
    for (int i = 0; i < count; ++i) {
        const Vector2 a = points[i];
        const Vector2 b = points[(i + 1) % count];
        area += a.x * b.y - b.x * a.y;
    }
    // Outward normal of an edge (dx, dy): (dy, -dx) when the points run anticlockwise (y up), else the opposite.
    const float outward = area >= 0.0f ? 1.0f : -1.0f;
    const auto edgeNormal = [&](int from) {
        const Vector2 d = points[(from + 1) % count] - points[from];
        const float length = d.Magnitude();
        return length > 0.0f ? Vector2(d.y, -d.x) * (outward / length) : Vector2::Zero();
    };
    // A fan from the centre, then, with anti-aliasing, a fringe one pixel wide across the outline only (half in,
    // half out, fading to clear), the way ImGui fringes its convex shapes.
    const bool fringe = (list->Flags & ImDrawListFlags_AntiAliasedFill) != 0;
    const int ring = fringe ? 2 : 1;
    list->PrimReserve(count * 3 + (fringe ? count * 6 : 0), 1 + count * ring);
    const auto base = static_cast<ImDrawIdx>(list->_VtxCurrentIdx);
    list->PrimWriteVtx(Flip(centre), uv, col);
    const float half = 0.5f * list->_FringeScale;
    Vector2 before = edgeNormal(count - 1);
    for (int i = 0; i < count; ++i) {
        const Vector2 after = edgeNormal(i);
        if (!fringe) {
            list->PrimWriteVtx(Flip(points[i]), uv, col);
        } else {
            // The corner's offset: the mean of its two edge normals, lengthened so both edges move by `half`.
            Vector2 n = (before + after) * 0.5f;
            const float n2 = n.SqrMagnitude();
            if (n2 > 1e-6f)
                n = n * Mathf::Min(1.0f / n2, 100.0f);
            list->PrimWriteVtx(Flip(points[i] - n * half), uv, col);
            list->PrimWriteVtx(Flip(points[i] + n * half), uv, col & ~IM_COL32_A_MASK);
        }
        before = after;
    }
    for (int i = 0; i < count; ++i) {
        const int next = (i + 1) % count;
        const auto inner = [&](int k) { return static_cast<ImDrawIdx>(base + 1 + k * ring); };
        list->PrimWriteIdx(base);
        list->PrimWriteIdx(inner(i));
        list->PrimWriteIdx(inner(next));
        if (!fringe)
            continue;
        const auto outer = [&](int k) { return static_cast<ImDrawIdx>(base + 2 + k * ring); };
        list->PrimWriteIdx(inner(i));
        list->PrimWriteIdx(outer(i));
        list->PrimWriteIdx(outer(next));
        list->PrimWriteIdx(inner(i));
        list->PrimWriteIdx(outer(next));
        list->PrimWriteIdx(inner(next));
    }
}

void Draw2D::Line(Vector2 a, Vector2 b, const Color& color, float thickness) {
    ImDrawList* list = UiRenderer::DrawList();
    if (list != nullptr)
        list->AddLine(Flip(a), Flip(b), Pack(color), thickness);
}

void Draw2D::Circle(Vector2 centre, float radius, const Color& color) {
    ImDrawList* list = UiRenderer::DrawList();
    if (list != nullptr && radius > 0)
        list->AddCircleFilled(Flip(centre), radius, Pack(color), 0);
}

void Draw2D::Text(Vector2 topLeft, std::string_view utf8, float pixelSize, FontStyle style, const Color& color) {
    ImDrawList* list = UiRenderer::DrawList();
    if (list == nullptr || utf8.empty() || pixelSize <= 0)
        return;
    list->AddText(UiFonts::Get().Font(style), pixelSize, Flip(topLeft), Pack(color), utf8.data(),
                  utf8.data() + utf8.size());
}

Vector2 Draw2D::MeasureText(std::string_view utf8, float pixelSize, FontStyle style) {
    if (pixelSize <= 0)
        return Vector2::Zero();
    ImFont* font = UiFonts::Get().Font(style);
    const ImVec2 size = font->CalcTextSizeA(pixelSize, FLT_MAX, 0.0f, utf8.data(), utf8.data() + utf8.size());
    return Vector2(size.x, size.y);
}

float Draw2D::LineHeight(float pixelSize) {
    return pixelSize > 0 ? pixelSize : 0.0f;
}

void Draw2D::PushClip(const ScreenRect& rect) {
    ImDrawList* list = UiRenderer::DrawList();
    if (list == nullptr)
        return;
    list->PushClipRect(Flip({rect.x, rect.y + rect.height}), Flip({rect.x + rect.width, rect.y}), true);
    ++UiRenderer::ClipDepth();
}

void Draw2D::PopClip() {
    ImDrawList* list = UiRenderer::DrawList();
    if (list == nullptr)
        return;
    if (UiRenderer::ClipDepth() == 0) {
        Log::Error("Draw2D::PopClip without a matching PushClip; ignored");
        return;
    }
    --UiRenderer::ClipDepth();
    list->PopClipRect();
}

}  // namespace engine
