/*
 * Checks small helper families for vectors, transforms, text, dates, enumerations, types, meshes,
 * textures and a two-level map. Many tests are tables that put a call's result beside the expected
 * value and name the failing row. The types and annotations declared first are shared, registered
 * data: the type and enumeration tests query them, so their module name, their order and the
 * number of annotations on a member are part of the expected results. Otherwise the tests build
 * their own objects and do not depend on one another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Mesh.h"
#include "engine/assets/Texture.h"
#include "engine/math/Random.h"
#include "game/foundation/KelAreaBase.h"
#include "game/foundation/KelArgumentNullError.h"
#include "game/foundation/KelArgumentOutOfRangeError.h"
#include "game/foundation/KelCharExt.h"
#include "game/foundation/KelDateTimeExt.h"
#include "game/foundation/KelEnumExt.h"
#include "game/foundation/KelMeshExt.h"
#include "game/foundation/KelMinMaxSliderAttribute.h"
#include "game/foundation/KelObjectExt.h"
#include "game/foundation/KelRichTextExt.h"
#include "game/foundation/KelStringExt.h"
#include "game/foundation/KelTexture2DExt.h"
#include "game/foundation/KelTransformExt.h"
#include "game/foundation/KelTypeExt.h"
#include "game/foundation/KelTypeUtil.h"
#include "game/foundation/KelVector3Ext.h"
#include "game/foundation/KelVector3Util.h"
#include "game/foundation/MultiKeyDictionary.h"
#include "tests/support/SceneContext.h"

using engine::DateTime;
using engine::Vector2;
using engine::Vector3;

/// Areas for the type queries, in a module of their own so that nothing else lands in the results.
class TestZone : public KelAreaBase {
    ENGINE_TYPE(TestZone, KelAreaBase)
public:
    // The pure virtual destructor makes this type abstract, which keeps it out of the
    // concrete-type results while it still serves as a base.
    ~TestZone() override = 0;
};
// A pure virtual destructor still needs a body, because the destructors of derived classes call
// it.
TestZone::~TestZone() = default;
// The lists expected by the type queries follow the order of these registrations: safe zone, inner
// safe zone, beacon. Moving one of these lines, or adding a type to this module, changes those
// results.
ENGINE_REGISTER(TestZone, "tests.foundation.types") {}

class TestSafeZone : public TestZone {
    ENGINE_TYPE(TestSafeZone, TestZone)
};
ENGINE_REGISTER(TestSafeZone, "tests.foundation.types") {}

class TestInnerSafeZone : public TestSafeZone {
    ENGINE_TYPE(TestInnerSafeZone, TestSafeZone)
};
ENGINE_REGISTER(TestInnerSafeZone, "tests.foundation.types") {}

// A component outside the zone family. It shows which queries go by module and which go by
// ancestry.
class TestBeacon : public engine::Component {
    ENGINE_TYPE(TestBeacon, engine::Component)
};
ENGINE_REGISTER(TestBeacon, "tests.foundation.types") {}

// The members are separate bits, so they can be combined: 5 is Run with Throw. None has no bits at
// all, a case the flag tests treat on its own.
enum class TestAbility : int { None = 0, Run = 1, Jump = 2, Throw = 4, Dodge = 8 };
ENGINE_FLAGS(TestAbility, None, Run, Jump, Throw, Dodge);

/// An annotation for enumeration members.
struct TestLabel {
    const char* text;
};
KEL_ENUM_ATTRIBUTE(TestAbility, Run, TestLabel{"Run fast"});
KEL_ENUM_ATTRIBUTE(TestAbility, Jump, TestLabel{"Jump high"});
// Jump carries two annotations of different types, so a lookup by type must tell them apart.
KEL_ENUM_ATTRIBUTE(TestAbility, Jump, KelMinMaxSliderAttribute(1, 3));
KEL_ENUM_ATTRIBUTE(TestAbility, Dodge, TestLabel{"Dodge"});
// A second label on the same member is deliberate: it sets up the lookup that has to throw. Throw,
// in contrast, has no annotation at all.
KEL_ENUM_ATTRIBUTE(TestAbility, Dodge, TestLabel{"Duck"});

namespace {

TEST(KelVector3ExtTest, EachFamilyEditsOnlyTheNamedComponents) {
    // Three different components make a mixed-up or wrongly changed one visible in the result.
    const Vector3 v(1, 2, 3);
    struct Case {
        const char* member;
        Vector3 result;
        Vector3 expected;
    };
    // A pair fills the named components in order, so SetXZ with (7, 8) puts 8 into z and leaves y
    // at 2. Where a name contains "New", the expected value follows the same rule as for the plain
    // form.
    const Case cases[] = {
        {"SetX", KelVector3Ext::SetX(v, 9), Vector3(9, 2, 3)},
        {"SetNewZ", KelVector3Ext::SetNewZ(v, 9), Vector3(1, 2, 9)},
        {"SetXY(Vector2)", KelVector3Ext::SetXY(v, Vector2(7, 8)), Vector3(7, 8, 3)},
        {"SetNewXY(Vector2)", KelVector3Ext::SetNewXY(v, Vector2(7, 8)), Vector3(7, 8, 3)},
        {"SetXZ(Vector2)", KelVector3Ext::SetXZ(v, Vector2(7, 8)), Vector3(7, 2, 8)},
        {"SetYZ", KelVector3Ext::SetYZ(v, 7, 8), Vector3(1, 7, 8)},
        {"IncreaseY", KelVector3Ext::IncreaseY(v, 10), Vector3(1, 12, 3)},
        {"IncreaseXZ", KelVector3Ext::IncreaseXZ(v, 1, 2), Vector3(2, 2, 5)},
        {"IncreaseNewYZ(Vector2)", KelVector3Ext::IncreaseNewYZ(v, Vector2(1, 1)), Vector3(1, 3, 4)},
        {"DecreaseZ", KelVector3Ext::DecreaseZ(v, 1), Vector3(1, 2, 2)},
        {"DecreaseXY(Vector2)", KelVector3Ext::DecreaseXY(v, Vector2(1, 1)), Vector3(0, 1, 3)},
        {"DecreaseNewX", KelVector3Ext::DecreaseNewX(v, 5), Vector3(-4, 2, 3)},
        {"ResetY", KelVector3Ext::ResetY(v), Vector3(1, 0, 3)},
        {"ResetXZ", KelVector3Ext::ResetXZ(v), Vector3(0, 2, 0)},
        {"ResetNewYZ", KelVector3Ext::ResetNewYZ(v), Vector3(1, 0, 0)},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(c.result.Equals(c.expected)) << c.member << " gave " << c.result;
}

TEST(KelVector3ExtTest, PairsTakeTheNamedComponentsAndTheFourComponentFormsKeepOnlyTheFirstTwo) {
    const Vector3 v(1, 2, 3);
    struct Case {
        const char* member;
        // The ToVector4 forms are held as two components too, so whatever they are given for z and
        // w is lost.
        Vector2 result;
        Vector2 expected;
    };
    // ToVector4Z with 5 and 6 still gives (1, 2), because both values belong to dropped
    // components. ToVector4YZ with (5, 6) keeps the 5 as y and loses the 6.
    const Case cases[] = {
        {"XY", KelVector3Ext::XY(v), Vector2(1, 2)},
        {"XZ", KelVector3Ext::XZ(v), Vector2(1, 3)},
        {"ToVector2YZ", KelVector3Ext::ToVector2YZ(v), Vector2(2, 3)},
        {"ToVector4", KelVector3Ext::ToVector4(v), Vector2(1, 2)},
        {"ToVector4X", KelVector3Ext::ToVector4X(v, 5), Vector2(5, 2)},
        {"ToVector4Z", KelVector3Ext::ToVector4Z(v, 5, 6), Vector2(1, 2)},
        {"ToVector4XY", KelVector3Ext::ToVector4XY(v, 5, 6, 9), Vector2(5, 6)},
        {"ToVector4YZ(Vector2)", KelVector3Ext::ToVector4YZ(v, Vector2(5, 6)), Vector2(1, 5)},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(c.result.x == c.expected.x && c.result.y == c.expected.y) << c.member;
}

TEST(KelVector3UtilTest, ARandomVectorLiesOnTheSegmentInsideThePaddings) {
    engine::Random::InitState(7);
    for (int i = 0; i < 200; ++i) {
        // On the segment from the origin to (10, 20, 30), y is twice x and z is three times x.
        // Doubling a float is exact, so y is compared exactly, while tripling can round and needs
        // a tolerance.
        const Vector3 p = KelVector3Util::GetRandomVector3Between(Vector3(0, 0, 0), Vector3(10, 20, 30));
        ASSERT_EQ(p.y, 2 * p.x);
        ASSERT_NEAR(p.z, 3 * p.x, 1e-4f);
        ASSERT_TRUE(p.x >= 0 && p.x <= 10);
        // Paddings of 0.1 cut a tenth of the segment off each end, which leaves x between 1 and 9;
        // the small margin allows for rounding.
        const Vector3 q = KelVector3Util::GetRandomVector3Between(Vector3(0, 0, 0), Vector3(10, 20, 30), 0.1f, 0.1f);
        ASSERT_TRUE(q.x >= 1 - 1e-5f && q.x <= 9 + 1e-5f) << q;
        ASSERT_NEAR(q.y, 2 * q.x, 1e-4f);
        ASSERT_NEAR(q.z, 3 * q.x, 1e-4f);
    }
}

TEST(KelTransformExtTest, PositionEditsChainAndResetsRestoreTheIdentityPose) {
    test::SceneContext ctx;
    engine::Transform& t = *ctx.Make("Mover")->GetTransform();
    // The innermost call runs first: setting x and z gives (1, 0, 3), adding to y and z gives (1,
    // 2, 4), and taking 4 from x gives (-3, 2, 4). This works because each call returns the
    // transform it edited.
    KelTransformExt::DecreasePositionX(
        KelTransformExt::IncreasePositionYZ(KelTransformExt::SetPositionXZ(t, 1, 3), Vector2(2, 1)), 4);
    EXPECT_TRUE(t.Position().Equals(Vector3(-3, 2, 4)));
    KelTransformExt::SetPositionY(t, 7);
    EXPECT_TRUE(t.Position().Equals(Vector3(-3, 7, 4)));

    t.SetRotation(engine::Quaternion::Euler(0, 90, 0));
    // The zero in y is there to show that a flat scale inverts to infinity instead of being
    // rejected.
    t.SetLocalScale(Vector3(2, 0, 4));
    // Invert returns the reciprocal of each component of the local scale: 1/2, 1/0 and 1/4.
    const Vector3 inverted = KelTransformExt::Invert(t);
    EXPECT_EQ(inverted.x, 0.5f);
    EXPECT_EQ(inverted.y, std::numeric_limits<float>::infinity());
    EXPECT_EQ(inverted.z, 0.25f);
    // The reset returns the very same transform, not a copy, so it can be chained like the
    // position edits.
    EXPECT_EQ(&KelTransformExt::ResetTransform(t), &t);
    EXPECT_TRUE(t.Position().Equals(Vector3::Zero()));
    EXPECT_TRUE(t.LocalRotation() == engine::Quaternion::Identity());
    EXPECT_TRUE(t.LocalScale().Equals(Vector3::One()));
}

TEST(KelTransformExtTest, ChildrenAreProducedInOrderWhileTheSequenceIsRead) {
    test::SceneContext ctx;
    engine::GameObject* parent = ctx.Make("Parent");
    ctx.Make("A", parent);
    ctx.Make("B", parent);
    std::vector<std::string> names;
    for (engine::Transform* child : KelTransformExt::GetChildren(*parent->GetTransform())) {
        names.push_back(child->Name());
        // The third child is added after the first has been read, and it still appears. A list
        // copied at the start would have ended with B, so callers that add children inside such a
        // loop will meet them too.
        if (names.size() == 1)
            ctx.Make("C", parent);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C"}));
}

TEST(KelTransformExtTest, LookAtYAimsUsingTheTransformsOwnHeight) {
    test::SceneContext ctx;
    engine::Transform& t = *ctx.Make("Looker")->GetTransform();
    t.SetPosition(Vector3(0, 0, 0));
    // The target's height of 3 is ignored: at height 0 the direction is (5, 0, 0), which is level.
    KelTransformExt::LookAtY(t, Vector3(5, 3, 0));
    EXPECT_TRUE(t.Forward() == Vector3(1, 0, 0)) << t.Forward();

    // The direction takes x and z as differences but y as the transform's own height, not as a
    // difference. From height 4 towards a target 4 ahead it is (0, 4, 4), so the result tilts up
    // by 45 degrees whatever the target's height.
    t.SetPosition(Vector3(0, 4, 0));
    KelTransformExt::LookAtY(t, Vector3(0, -10, 4));
    EXPECT_TRUE(t.Forward() == Vector3(0, 4, 4).Normalized()) << t.Forward();

    const engine::Quaternion before = t.Rotation();
    // At height 0, straight below the target, the direction is zero in every component, and the
    // rotation must stay as it was.
    t.SetPosition(Vector3(1, 0, 1));
    KelTransformExt::LookAtY(t, Vector3(1, 9, 1));
    EXPECT_TRUE(t.Rotation() == before) << "no direction, no turn";

    t.SetRotation(engine::Quaternion::Identity());
    // From (1, 0, 1) the target lies along +x, 90 degrees from the forward axis, so a damp of 0.5
    // turns it by 45.
    KelTransformExt::LookAtY(t, Vector3(2, 0, 1), 0.5f);
    EXPECT_NEAR(Vector3::Angle(t.Forward(), Vector3(0, 0, 1)), 45.0f, 1e-3f);
    KelTransformExt::LookAtY(t, Vector3(2, 0, 1), 5.0f);
    EXPECT_TRUE(t.Forward() == Vector3(1, 0, 0)) << "damp is clamped to 1";
}

TEST(KelTransformExtTest, TheParentLocalScaleIsTheFirstScaledTransformFromHereUp) {
    test::SceneContext ctx;
    engine::GameObject* root = ctx.Make("Root");
    engine::GameObject* middle = ctx.Make("Middle", root);
    engine::GameObject* leaf = ctx.Make("Leaf", middle);
    // With the whole chain at scale one there is nothing to find, so callers must expect null.
    EXPECT_EQ(KelTransformExt::GetParentLocalScale(*leaf->GetTransform()), nullptr);
    // The middle object is unscaled and is passed over on the way up to the root.
    root->GetTransform()->SetLocalScale(Vector3(3, 3, 3));
    EXPECT_EQ(KelTransformExt::GetParentLocalScale(*leaf->GetTransform()), root->GetTransform());
    // The search starts at the given transform itself, so its own scale wins over the root's,
    // despite the name.
    leaf->GetTransform()->SetLocalScale(Vector3(2, 2, 2));
    EXPECT_EQ(KelTransformExt::GetParentLocalScale(*leaf->GetTransform()), leaf->GetTransform());
}

TEST(KelStringExtTest, SpaceTestsMeanThePlainSpaceAndWhiteSpaceTestsMeanUnicodeWhiteSpace) {
    const std::string twoSpaces = "  ";
    // A no-break space, a tab and an ideographic space: white space by Unicode, yet none of them
    // is the plain space. The blank test therefore refuses this text and the Unicode test accepts
    // it.
    const std::string nbspAndTab = "\u00a0\t\u3000";
    // IsWhitespace accepts only a text of exactly one plain space. Two spaces are blank but not
    // whitespace in this sense, and IsEmptyOrWhitespace refuses them as well.
    EXPECT_FALSE(KelStringExt::IsWhitespace(twoSpaces));
    EXPECT_TRUE(KelStringExt::IsBlank(twoSpaces));
    EXPECT_TRUE(KelStringExt::IsWhitespace(" "));
    EXPECT_FALSE(KelStringExt::IsWhitespace("\t"));
    // A missing text is not a space, so the negated form is true for it.
    EXPECT_FALSE(KelStringExt::IsWhitespace(static_cast<const std::string*>(nullptr)));
    EXPECT_TRUE(KelStringExt::IsNotWhitespace(static_cast<const std::string*>(nullptr)));
    EXPECT_TRUE(KelStringExt::IsEmptyOrWhitespace(""));
    EXPECT_FALSE(KelStringExt::IsEmptyOrWhitespace(twoSpaces));
    EXPECT_TRUE(KelStringExt::IsBlank(""));
    EXPECT_FALSE(KelStringExt::IsBlank(nbspAndTab));
    EXPECT_TRUE(KelStringExt::IsNullOrBlank(nullptr));
    EXPECT_TRUE(KelStringExt::IsNullOrEmpty(nullptr));
    EXPECT_FALSE(KelStringExt::IsNotNullOrEmpty(""));
    // Mind the spelling: the names with a capital S in "WhiteSpace" go by Unicode, and those with
    // "Whitespace" mean the plain space only.
    EXPECT_TRUE(KelStringExt::IsNullOrWhiteSpace(nullptr));
    EXPECT_TRUE(KelStringExt::IsNullOrWhiteSpace(&nbspAndTab));
    EXPECT_FALSE(KelStringExt::IsNullOrWhiteSpace(" x "));
    EXPECT_TRUE(KelStringExt::IsNotNullOrWhiteSpace(" x "));
    EXPECT_TRUE(KelCharExt::IsWhitespace(' '));
    EXPECT_FALSE(KelCharExt::IsWhitespace('\t'));
    EXPECT_EQ(KelStringExt::AppendNewLineEnd("a"), "a\n");
    EXPECT_EQ(KelStringExt::AppendNewLineStart("a"), "\na");
}

TEST(KelStringExtTest, TheFirstDigitAndLetterAreFoundByUnicodeCategory) {
    struct Case {
        const char* text;
        int digit;
        int letter;
    };
    // Positions are byte offsets in the UTF-8 text, not character counts, and -1 means nothing was
    // found. In the fourth row the Arabic-Indic digit fills bytes 2 and 3, so the x after it is at
    // 4.
    const Case cases[] = {
        {"ab3c", 2, 0},
        {"--", -1, -1},
        {"", -1, -1},
        {"__\u0663x", 2, 4},  // an Arabic-Indic three is a digit, not a letter
        {"1\u00e9", 0, 1},    // é
        {"  \u4e16", -1, 2},  // a CJK ideograph is a letter
        // Letter-like symbols that are not letters: a Roman numeral one, a circled A, a combining acute
        // accent, the ideographic number zero; each comes before a plain "z" at its byte length.
        {"\u2160z", -1, 3},
        {"\u24b6z", -1, 3},
        {"\u0301z", -1, 2},
        {"\u3007z", -1, 3},
        {"\u02b0", -1, 0},  // a modifier letter is a letter
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KelStringExt::IndexOfFirstDigit(c.text), c.digit) << c.text;
        EXPECT_EQ(KelStringExt::IndexOfFirstLetter(c.text), c.letter) << c.text;
    }
}

TEST(KelStringExtTest, IndexOfNthFindsTheNthOccurrenceAndNamesTheArgumentItRejects) {
    struct Found {
        int startIndex;
        int n;
        int expected;
    };
    // The commas are at 1 and 3. Starting at 2, the first match is at 3; a third comma does not
    // exist, so the answer is -1. Asking for the zeroth match gives -1 without an error, even from
    // index 5, one past the last character.
    const Found found[] = {{0, 2, 3}, {0, 3, -1}, {0, 1, 1}, {2, 1, 3}, {0, 0, -1}, {5, 0, -1}, {4, 1, -1}};
    for (const Found& f : found)
        EXPECT_EQ(KelStringExt::IndexOfNth("a,b,c", ',', f.startIndex, f.n), f.expected) << f.startIndex << " " << f.n;
    EXPECT_EQ(KelStringExt::IndexOfNth("a,b,c", ',', 2), 3);

    struct Rejected {
        int startIndex;
        int n;
        const char* param;
        const char* message;
    };
    const char* startMessage = "Index was out of range. Must be non-negative and less than the size of the collection";
    const char* countMessage = "n must be positive and count must refer to a location within the string.";
    // The accepted n runs from 0 to the number of characters left after the start. From 3 only two
    // are left, so 3 is refused. A start of 6 is past the length of 5 and is blamed before n is
    // looked at.
    const Rejected rejected[] = {
        {0, 6, "n", countMessage},           {0, -1, "n", countMessage},         {3, 3, "n", countMessage},
        {-1, 1, "startIndex", startMessage}, {6, 0, "startIndex", startMessage},
    };
    for (const Rejected& r : rejected) {
        try {
            KelStringExt::IndexOfNth("a,b,c", ',', r.startIndex, r.n);
            // Reached only when the call returns normally; without it, a missing exception would
            // let the row pass unnoticed.
            ADD_FAILURE() << r.startIndex << " " << r.n << " was accepted";
        } catch (const KelArgumentOutOfRangeError& e) {
            EXPECT_EQ(e.ParamName(), r.param);
            EXPECT_STREQ(e.what(), r.message);
        }
    }
    // A missing text raises a different error type from a bad number, so callers can tell the two
    // apart.
    try {
        KelStringExt::IndexOfNth(nullptr, ',', 1);
        ADD_FAILURE() << "a missing text was accepted";
    } catch (const KelArgumentNullError& e) {
        EXPECT_EQ(e.ParamName(), "value");
    }
}

TEST(KelRichTextExtTest, EachWrapperPutsTheTextInsideItsTag) {
    struct Case {
        std::string result;
        const char* expected;
    };
    // A colour channel of 0.5 becomes 127.5 of 255 and is rounded up to 128, hex 80; the alpha of
    // 0.2 is not written. Whole floats lose their decimals, so 12.0 prints as 12, and values given
    // as text go into the tag unchanged.
    const Case cases[] = {
        {KelRichTextExt::ToBold("hi"), "<b>hi</b>"},
        {KelRichTextExt::ToItalic("hi"), "<i>hi</i>"},
        {KelRichTextExt::ToUnderline("hi"), "<u>hi</u>"},
        {KelRichTextExt::ToSubscript("2"), "<sub>2</sub>"},
        {KelRichTextExt::ToSuperscript("2"), "<sup>2</sup>"},
        {KelRichTextExt::ToColor("hi", engine::Color(1, 0.5f, 0, 0.2f)), "<color=#FF8000>hi</color>"},
        {KelRichTextExt::ToColor("hi", "red"), "<color=red>hi</color>"},
        {KelRichTextExt::ToPosition("hi", 1.5f), "<pos=1.5>hi</pos>"},
        {KelRichTextExt::ToPosition("hi", "10%"), "<pos=10%>hi</pos>"},
        {KelRichTextExt::ToSize("hi", 12), "<size=12>hi</size>"},
        {KelRichTextExt::ToSize("hi", 12.0f), "<size=12>hi</size>"},
        {KelRichTextExt::ToSize("hi", "2em"), "<size=2em>hi</size>"},
        {KelRichTextExt::ToSizeIncrement("hi", 0.25f), "<size=+0.25>hi</size>"},
        {KelRichTextExt::ToSizeIncrement("hi", "4"), "<size=+4>hi</size>"},
        {KelRichTextExt::ToSizeDecrement("hi", 3), "<size=-3>hi</size>"},
        {KelRichTextExt::ToSizePercent("hi", 150), "<size=150%>hi</size>"},
        {KelRichTextExt::ToSizePercent("hi", "80"), "<size=80%>hi</size>"},
        {KelRichTextExt::ToLineFeed("hi"), "hi\n"},
        {KelRichTextExt::ToTab("hi"), "hi\t"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expected);
    // Very large numbers switch to an exponent with a capital E and a sign, and 0.1f prints in its
    // short form without the digits of its binary rounding.
    EXPECT_EQ(KelRichTextExt::NumberText(1e20f), "1E+20");
    EXPECT_EQ(KelRichTextExt::NumberText(0.1f), "0.1");
}

TEST(KelDateTimeExtTest, SameChecksCompareCalendarFieldsUpToTheNamedOne) {
    // A tick is 100 ns, so 10,000 make a millisecond and the added ticks stand for 123.4567 ms.
    const DateTime base = DateTime(2024, 3, 5, 14, 7, 9, engine::DateTimeKind::Utc).AddTicks(1'234'567);
    struct Case {
        DateTime other;
        int sameUpTo;  // how many of year, month, day, hour, minute, second, millisecond agree
    };
    // In the first row 1,239,999 ticks are still within millisecond 123, and the different kind,
    // local against UTC, plays no part. One tick more, in the second row, starts millisecond 124.
    // Each later row differs in the next larger field.
    const Case cases[] = {
        {DateTime(2024, 3, 5, 14, 7, 9, engine::DateTimeKind::Local).AddTicks(1'239'999), 7},
        {DateTime(2024, 3, 5, 14, 7, 9).AddTicks(1'240'000), 6},
        {DateTime(2024, 3, 5, 14, 7, 8), 5},
        {DateTime(2024, 3, 5, 14, 8, 9), 4},
        {DateTime(2024, 3, 5, 15, 7, 9), 3},
        {DateTime(2024, 3, 6, 14, 7, 9), 2},
        {DateTime(2024, 4, 5, 14, 7, 9), 1},
        {DateTime(2023, 3, 5, 14, 7, 9), 0},
    };
    for (const Case& c : cases) {
        // The order from year to millisecond must match the meaning of sameUpTo, because the loop
        // compares by position.
        const bool same[] = {
            KelDateTimeExt::IsSameYear(base, c.other),       KelDateTimeExt::IsSameMonth(base, c.other),
            KelDateTimeExt::IsSameDay(base, c.other),        KelDateTimeExt::IsSameHour(base, c.other),
            KelDateTimeExt::IsSameMinute(base, c.other),     KelDateTimeExt::IsSameSecond(base, c.other),
            KelDateTimeExt::IsSameMillisecond(base, c.other)};
        // A check also fails when a larger field differs: in the row with hour 15 the minutes are
        // both 7, yet IsSameMinute must be false.
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(same[i], i < c.sameUpTo) << "field " << i << " of case " << c.sameUpTo;
    }
    // The stamp is four digits of year, two each for month to second, then seven digits of ticks.
    // Short values are padded with zeros, so year 987 becomes 0987 and 5 ticks become 0000005,
    // which keeps the length at 21.
    EXPECT_EQ(KelDateTimeExt::ToLongTimeStampString(base), "202403051407091234567");
    EXPECT_EQ(KelDateTimeExt::ToLongTimeStampString(DateTime(987, 3, 5, 1, 2, 3).AddTicks(5)), "098703050102030000005");
}

TEST(KelEnumExtTest, FlagTestsTreatZeroAsPresentAndEmptyListsAsAllOrNone) {
    // The value 5 is Run (1) with Throw (4); no single member has it, hence the cast.
    const TestAbility runAndThrow = static_cast<TestAbility>(5);
    using A = TestAbility;
    EXPECT_TRUE(KelEnumExt::HasFlags(runAndThrow, {A::Run, A::Throw}));
    EXPECT_FALSE(KelEnumExt::HasFlags(runAndThrow, {A::Run, A::Jump}));
    // None has no bits to miss, so it counts as present in any value.
    EXPECT_TRUE(KelEnumExt::HasFlags(runAndThrow, {A::None}));
    // An empty list asks for nothing, so the test for all flags holds, while the test for any
    // flag, at the end, finds none and fails.
    EXPECT_TRUE(KelEnumExt::HasFlags(runAndThrow, std::initializer_list<A>{}));
    EXPECT_TRUE(KelEnumExt::HasAnyFlag(runAndThrow, {A::Jump, A::Throw}));
    EXPECT_FALSE(KelEnumExt::HasAnyFlag(runAndThrow, {A::Jump, A::Dodge}));
    EXPECT_TRUE(KelEnumExt::HasAnyFlag(A::None, {A::None}));
    EXPECT_FALSE(KelEnumExt::HasAnyFlag(runAndThrow, std::initializer_list<A>{}));
}

TEST(KelEnumExtTest, AnAnnotationIsFoundByTypeOnItsMemberAndTwoOfOneTypeAreAnError) {
    const TestLabel* run = KelEnumExt::GetAttribute<TestLabel>(TestAbility::Run);
    // Stops the test here if the lookup fails, since the next line would read through a null
    // pointer.
    ASSERT_NE(run, nullptr);
    EXPECT_STREQ(run->text, "Run fast");
    const KelMinMaxSliderAttribute* slider = KelEnumExt::GetAttribute<KelMinMaxSliderAttribute>(TestAbility::Jump);
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->min, 1);
    EXPECT_EQ(slider->max, 3);
    EXPECT_STREQ(KelEnumExt::GetAttribute<TestLabel>(TestAbility::Jump)->text, "Jump high");
    // A member without an annotation of the requested type gives null, whether it has none at all
    // or only ones of another type.
    EXPECT_EQ(KelEnumExt::GetAttribute<TestLabel>(TestAbility::Throw), nullptr);
    EXPECT_EQ(KelEnumExt::GetAttribute<KelMinMaxSliderAttribute>(TestAbility::Run), nullptr);
    // With two labels on Dodge the lookup throws instead of choosing one of them.
    EXPECT_THROW(KelEnumExt::GetAttribute<TestLabel>(TestAbility::Dodge), std::logic_error);
}

TEST(KelTypeQueriesTest, TypeQueriesRunOverTheRegistry) {
    const engine::TypeInfo& zone = TestZone::StaticType();
    const engine::TypeInfo& safe = TestSafeZone::StaticType();
    const engine::TypeInfo& inner = TestInnerSafeZone::StaticType();
    const engine::TypeInfo& beacon = TestBeacon::StaticType();
    EXPECT_TRUE(KelTypeExt::IsTypeOrSubclassOf(inner, zone));
    EXPECT_TRUE(KelTypeExt::IsTypeOrSubclassOf(zone, zone));
    EXPECT_FALSE(KelTypeExt::IsTypeOrSubclassOf(zone, safe));
    // This query uses the given type only to find its module: it returns the unrelated beacon as
    // well, and leaves out the abstract zone.
    EXPECT_EQ(KelTypeExt::GetConcreteTypes(safe), (std::vector<const engine::TypeInfo*>{&safe, &inner, &beacon}));
    // Here ancestry counts and the type itself is left out, so only the inner zone remains.
    EXPECT_EQ(KelTypeExt::GetConcreteTypesSubclassOf(safe), (std::vector<const engine::TypeInfo*>{&inner}));
    EXPECT_EQ(KelTypeExt::GetConcreteTypesSubclassOf(zone), (std::vector<const engine::TypeInfo*>{&safe, &inner}));

    std::vector<const engine::TypeInfo*> children;
    for (const engine::TypeInfo* t : KelTypeUtil::GetChildrenTypes<TestZone>())
        children.push_back(t);
    EXPECT_EQ(children, (std::vector<const engine::TypeInfo*>{&safe, &inner}));
    std::vector<std::string> names;
    for (const std::string& name : KelTypeUtil::GetTypesAsString<TestZone>())
        names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"TestSafeZone", "TestInnerSafeZone"}));
    // Other areas may be registered elsewhere in the program, so the loop does not fix the whole
    // list. It checks only that the base itself is absent and that the test zone is present.
    bool sawZone = false;
    for (const engine::TypeInfo* t : KelTypeUtil::GetChildrenTypes<KelAreaBase>()) {
        EXPECT_NE(t, &KelAreaBase::StaticType());
        sawZone = sawZone || t == &zone;
    }
    EXPECT_TRUE(sawZone) << "abstract types can be assigned too";
    EXPECT_TRUE(KelAreaBase::StaticType().IsAbstract());

    test::SceneContext ctx;
    engine::GameObject* go = ctx.Make("Zone");
    TestInnerSafeZone* placed = go->AddComponent<TestInnerSafeZone>();
    // Held through the base pointer, so the checks below must look at the object's real type and
    // not at the declared one.
    const engine::Component* asComponent = placed;
    EXPECT_TRUE(KelObjectExt::Is<TestSafeZone>(asComponent));
    EXPECT_FALSE(KelObjectExt::Is<TestBeacon>(asComponent));
    EXPECT_TRUE(KelObjectExt::IsNot<TestBeacon>(asComponent));
    // A null pointer is of no type: Is gives false and IsNot gives true.
    EXPECT_FALSE(KelObjectExt::Is<TestZone>(static_cast<const engine::Component*>(nullptr)));
    EXPECT_TRUE(KelObjectExt::IsNot<TestZone>(static_cast<const engine::Component*>(nullptr)));
}

TEST(KelMeshExtTest, TopAndRightAreSearchedWhileBottomAndLeftOnlyMirrorThem) {
    engine::Mesh mesh;
    // The highest y, 2, occurs at the second and third vertices, and the largest x, 3, at the
    // third and fifth, which tests that the first of equals wins. The true lowest and leftmost
    // vertices differ from the mirrored results expected below.
    mesh.vertices = {Vector3(0, 0, 0), Vector3(1, 2, 0), Vector3(3, 2, 1), Vector3(-4, 1, 0), Vector3(3, -1, 5)};
    EXPECT_TRUE(KelMeshExt::GetTopVertex(mesh).Equals(Vector3(1, 2, 0))) << "the first of the tied tops";
    // Bottom is the top vertex with its y negated, (1, -2, 0), a point the mesh does not contain;
    // the lowest real vertex is (3, -1, 5). Left mirrors the right vertex in x in the same way.
    EXPECT_TRUE(KelMeshExt::GetBottomVertex(mesh).Equals(Vector3(1, -2, 0))) << "not the lowest vertex";
    EXPECT_TRUE(KelMeshExt::GetRightVertex(mesh).Equals(Vector3(3, 2, 1)));
    EXPECT_TRUE(KelMeshExt::GetLeftVertex(mesh).Equals(Vector3(-3, 2, 1))) << "not the leftmost vertex";

    // Without vertices the search keeps its starting value of minus infinity in the searched
    // component, and the mirrored forms turn it into plus infinity. Callers with a possibly empty
    // mesh must be ready for that.
    const engine::Mesh empty;
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_TRUE(KelMeshExt::GetTopVertex(empty).Equals(Vector3(0, -inf, 0)));
    EXPECT_TRUE(KelMeshExt::GetBottomVertex(empty).Equals(Vector3(0, inf, 0)));
    EXPECT_TRUE(KelMeshExt::GetRightVertex(empty).Equals(Vector3(-inf, 0, 0)));
    EXPECT_TRUE(KelMeshExt::GetLeftVertex(empty).Equals(Vector3(inf, 0, 0)));
}

TEST(KelTexture2DExtTest, ASpriteCoversTheWholeTextureAroundItsCentre) {
    // Unequal sides would expose a width and height that were swapped.
    auto texture = std::make_shared<engine::Texture>(64, 32);
    std::shared_ptr<engine::Sprite> sprite = KelTexture2DExt::ConvertToSprite(texture);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->GetTexture(), texture);
    EXPECT_EQ(sprite->GetRect().x, 0);
    EXPECT_EQ(sprite->GetRect().y, 0);
    EXPECT_EQ(sprite->GetRect().width, 64);
    EXPECT_EQ(sprite->GetRect().height, 32);
    // The pivot is a fraction of the size, not a pixel position, so 0.5 is the centre for any
    // texture.
    EXPECT_EQ(sprite->Pivot().x, 0.5f);
    EXPECT_EQ(sprite->Pivot().y, 0.5f);
    EXPECT_EQ(sprite->PixelsPerUnit(), 100.0f);
}

TEST(MultiKeyDictionaryTest, ReadingAnUnknownKeyAddsAnEmptyInnerMapButContainsKeyAddsNothing) {
    MultiKeyDictionary<std::string, int, float> table;
    // Asking about a missing outer key must not create it, which the empty table confirms.
    EXPECT_FALSE(table.ContainsKey("hearts", 1));
    EXPECT_TRUE(table.empty());
    // Indexing does create the outer entry, so even this read makes the table grow to one.
    EXPECT_TRUE(table["hearts"].empty());
    EXPECT_EQ(table.size(), 1u);
    // Both levels are created in one statement: the inner map for "scores", then its entry for 2.
    table["scores"][2] = 4.5f;
    EXPECT_TRUE(table.ContainsKey("scores", 2));
    EXPECT_FALSE(table.ContainsKey("scores", 3));
    EXPECT_EQ(table["scores"][2], 4.5f);
    // The size counts outer keys, "hearts" and "scores", and not the values stored under them.
    EXPECT_EQ(table.size(), 2u);
}

}  // namespace
