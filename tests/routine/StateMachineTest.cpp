/*
 * Checks that engine::StateMachine enters and leaves states by enabling and disabling their
 * components. Each LoggedState appends its hooks to one list shared by the tests, Opponent
 * supplies three disabled states on one object, and the tests compare that list and the Enabled
 * flags after ChangeState. The list is static and setup can write to it, so a test that reads it
 * clears it just before the step it measures.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/routine/StateMachine.h"
#include "tests/support/SceneContext.h"

namespace {

std::vector<std::string>& Hooks() {
    static std::vector<std::string> hooks;
    return hooks;
}

/// A state that writes its enable and disable hooks, and may ask for another state when left.
class LoggedState : public engine::StateComponent {
    ENGINE_TYPE(LoggedState, engine::StateComponent)
public:
    std::string label;
    // Must be set whenever onLeave is, because OnDisable calls through it without a check.
    engine::StateMachine<LoggedState>* machine = nullptr;
    LoggedState* onLeave = nullptr;

protected:
    void OnEnable() override { Hooks().push_back(label + " enabled"); }
    void OnDisable() override {
        Hooks().push_back(label + " disabled");
        // The exchange empties onLeave before the nested ChangeState runs, so the request is made
        // once even if this state is disabled again.
        if (onLeave != nullptr)
            machine->ChangeState(std::exchange(onLeave, nullptr));
    }
};

struct Opponent {
    test::SceneContext ctx;
    engine::GameObject* go = ctx.Make("Opponent");
    // Members initialise in declaration order: Add() uses go, and go comes from ctx, so these
    // lines cannot be reordered.
    LoggedState* idle = Add("idle");
    LoggedState* search = Add("search");
    LoggedState* attack = Add("throw");

    LoggedState* Add(const std::string& label) {
        auto* s = go->AddComponent<LoggedState>();
        s->label = label;
        // Leaves the state disabled, so that a later enable can only come from the machine under
        // test.
        s->SetEnabled(false);
        return s;
    }
};

}  // namespace

ENGINE_REGISTER(LoggedState, "tests.routine") {}

TEST(StateMachine, EntersItsFirstStateAtOnceByEnablingItsComponent) {
    Opponent o;
    Hooks().clear();
    engine::StateMachine<LoggedState> machine(o.idle, o.idle);
    EXPECT_EQ(Hooks(), (std::vector<std::string>{"idle enabled"}));
    EXPECT_EQ(machine.CurrentState(), o.idle);
    EXPECT_TRUE(o.idle->Enabled());
    EXPECT_FALSE(o.search->Enabled());
    EXPECT_EQ(machine.Owner(), o.idle);
}

TEST(StateMachine, ChangingStateDisablesTheOldStateBeforeEnablingTheNewOne) {
    Opponent o;
    engine::StateMachine<LoggedState> machine(o.idle, o.idle);
    // The constructor has already logged "idle enabled"; clearing here leaves just the two
    // changes.
    Hooks().clear();
    machine.ChangeState(o.search);
    machine.ChangeState(o.attack);
    EXPECT_EQ(Hooks(),
              (std::vector<std::string>{"idle disabled", "search enabled", "search disabled", "throw enabled"}));
    EXPECT_TRUE(machine.IsInState(o.attack));
    EXPECT_FALSE(o.idle->Enabled());
    EXPECT_FALSE(o.search->Enabled());
    EXPECT_TRUE(o.attack->Enabled());
}

TEST(StateMachine, AskingForTheCurrentStateRunsNoHook) {
    Opponent o;
    // Owner and first state differ here, so the machine starts in search while idle stays
    // disabled.
    engine::StateMachine<LoggedState> machine(o.idle, o.search);
    Hooks().clear();
    machine.ChangeState(o.search);
    machine.ChangeState(o.search);
    EXPECT_TRUE(Hooks().empty());
}

TEST(StateMachine, AStateAskedForWhileLeavingTheOldOneWins) {
    Opponent o;
    engine::StateMachine<LoggedState> machine(o.idle, o.idle);
    o.idle->machine = &machine;
    o.idle->onLeave = o.attack;
    Hooks().clear();
    // Disabling idle asks for attack from inside this call, and that inner request must outlast
    // the outer one for search.
    machine.ChangeState(o.search);
    EXPECT_EQ(machine.CurrentState(), o.attack);
    EXPECT_TRUE(o.attack->Enabled());
    EXPECT_FALSE(o.search->Enabled());
}

TEST(StateMachine, AMissingOrDestroyedStateIsHandledWithoutHarm) {
    Opponent o;
    engine::LogCapture capture;
    engine::StateMachine<LoggedState> machine(o.idle, o.idle);
    machine.ChangeState(nullptr);
    EXPECT_EQ(machine.CurrentState(), o.idle);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "missing state"));

    engine::DestroyImmediate(o.idle);  // the current state is gone
    EXPECT_EQ(machine.CurrentState(), nullptr);
    // Drops what destroying idle logged, so the list shows that the next change enables search and
    // has no old state to disable.
    Hooks().clear();
    machine.ChangeState(o.search);
    EXPECT_EQ(Hooks(), (std::vector<std::string>{"search enabled"}));
}
