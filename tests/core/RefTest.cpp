/*
 * Checks that a Ref follows its object's lifetime: it resolves while the object lives, reads null
 * afterwards and still keeps its identity as a map key. The last test covers the nesting of log
 * captures.
 */
#include <gtest/gtest.h>

#include <memory>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"

namespace {

struct Thing : engine::Object {
    int value = 7;
};

// Has no Object base of its own, so a Ref to it must find the object behind the interface pointer.
struct IShape {
    virtual ~IShape() = default;
};
struct Square : engine::Object, IShape {};

}  // namespace

TEST(Ref, ResolvesWhileAliveAndReadsNullAfterDestruction) {
    auto thing = std::make_unique<Thing>();
    engine::Ref<Thing> ref(thing.get());
    engine::Ref<Thing> copy = ref;
    EXPECT_TRUE(ref);
    EXPECT_EQ(ref->value, 7);
    thing.reset();
    EXPECT_FALSE(ref);
    EXPECT_TRUE(copy == nullptr);
    EXPECT_TRUE(ref.Get() == nullptr);
}

TEST(Ref, ASlotReusedByANewObjectDoesNotReviveAnOldHandle) {
    auto first = std::make_unique<Thing>();
    engine::Ref<Thing> old(first.get());
    first.reset();
    auto second = std::make_unique<Thing>();
    // The new object sits in the very slot the old handle names, so the slot number alone cannot
    // decide whether a handle is alive.
    EXPECT_EQ(second->InstanceId(), old.Handle().slot);
    EXPECT_FALSE(old);
}

TEST(Ref, DefaultIsNullAndInterfacesResolveThroughTheirObject) {
    engine::Ref<Thing> none;
    EXPECT_FALSE(none);
    auto square = std::make_unique<Square>();
    engine::Ref<IShape> shape(static_cast<IShape*>(square.get()));
    EXPECT_TRUE(shape);
    square.reset();
    EXPECT_FALSE(shape);
}

TEST(Ref, DictionariesKeyOnIdentityEvenAfterTheKeyDies) {
    auto a = std::make_unique<Thing>();
    auto b = std::make_unique<Thing>();
    // Once both objects are dead both keys read null; hashing or comparing by the resolved pointer
    // would mix them up.
    std::unordered_map<engine::Ref<Thing>, int> map{{a.get(), 1}, {b.get(), 2}};
    engine::Ref<Thing> keyA(a.get());
    a.reset();
    b.reset();
    EXPECT_EQ(map.at(keyA), 1);
}

TEST(Log, CaptureCollectsEntriesAndRestoresThePreviousSink) {
    engine::LogCapture outer;
    {
        engine::LogCapture inner;
        engine::Log::Warning("inner warning");
        EXPECT_TRUE(inner.Contains(engine::LogLevel::Warning, "inner"));
    }
    engine::Log::Error("outer error");
    EXPECT_EQ(outer.Count(engine::LogLevel::Error), 1);
    // The inner capture took its warning for itself, so the outer one sees only what is logged
    // after the inner scope ends.
    EXPECT_EQ(outer.Count(engine::LogLevel::Warning), 0);
}
