/*
 * Turns game events from the message bus into JSON lines in a trace file. Open comes first: it
 * opens the file, then adds handlers that hold a pointer to this writer. Each handler renders its
 * event's own members as text and hands them to Write, which puts the frame, time and event name
 * in front and passes the line to the stream. Close ends the subscriptions before it closes the
 * file. The first failure stays in writeError, so a later Close still reports it after the trace
 * has stopped.
 */
#include "app/TraceWriter.h"

#include "app/TraceSubscriptions.h"

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/JsonNumber.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/KelGameIsStartedEvent.h"
#include "game/foundation/KelMessageBus.h"
#include "game/foundation/KelScenarioFailedEvent.h"
#include "game/foundation/KelScenarioSucceededEvent.h"
#include "game/foundation/KelTimeIsUpEvent.h"
#include "game/foundation/VexLevelEvents.h"

namespace app {
namespace {}  // namespace

std::string TraceWriter::Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            // The escape is six characters and a terminator, so eight bytes hold it.
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
            out += buffer;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// The text starts with a comma because Write pastes the fields straight after the event name. More
// members can follow in the same form. A present delay is a quoted string, an absent one a bare
// null.
std::string TraceWriter::DelayField(const VexLevelEventBase& e) {
    auto delay = e.ShowViewDelaySeconds();
    return ", \"ShowViewDelaySeconds\": " + (delay ? Quoted(delay->ToString()) : std::string("null"));
}

namespace {

// A null reference gives a bare null, distinct from an object named null, which comes out quoted.
std::string Character(const engine::Ref<engine::Transform>& t) {
    return t ? TraceWriter::Quoted(t->GetGameObject()->Name()) : std::string("null");
}

std::string Vector(const engine::Vector3& v) {
    return "[" + engine::JsonNumber::Format(v.x) + ", " + engine::JsonNumber::Format(v.y) + ", " +
           engine::JsonNumber::Format(v.z) + "]";
}

}  // namespace

TraceWriter::TraceWriter() = default;

TraceWriter::~TraceWriter() {
    Close();
}

bool TraceWriter::Open(const std::string& tracePath, std::string& outError) {
    file = std::fopen(tracePath.c_str(), "w");
    if (file == nullptr) {
        outError = "cannot write the trace file " + tracePath + ": " + std::strerror(errno);
        return false;
    }
    // Reached only with an open file, so a failed Open leaves the path and subscriptions as they
    // were.
    path = tracePath;
    subscriptions = std::make_unique<Subscriptions>();
    auto& all = subscriptions->all;
    // The outer lambda borrows `all` only while Open runs. The inner handler outlives it, so it
    // copies `this` and the name pointer, which must point to lasting text such as the literals
    // below.
    auto plain = [this, &all]<class T>(const char* name) {
        all.Add(KelMessageBus::OnEvent<T>().Subscribe([this, name](const T& e) {
            // Chosen at compile time, because DelayField accepts only level events and the call
            // must not be instantiated for the others.
            if constexpr (std::is_base_of_v<VexLevelEventBase, T>) {
                Write(name, DelayField(e));
            } else {
                Write(name, "");
            }
        }));
    };
    plain.operator()<KelGameIsStartedEvent>("KelGameIsStartedEvent");
    plain.operator()<KelTimeIsUpEvent>("KelTimeIsUpEvent");
    plain.operator()<KelScenarioFailedEvent>("KelScenarioFailedEvent");
    plain.operator()<VexLevelEvents::OnStart>("VexLevelEvents.OnStart");
    plain.operator()<VexLevelEvents::OnEnd>("VexLevelEvents.OnEnd");
    plain.operator()<VexLevelEvents::OnFail>("VexLevelEvents.OnFail");
    plain.operator()<VexLevelEvents::OnLoadNext>("VexLevelEvents.OnLoadNext");
    plain.operator()<VexLevelEvents::OnRestart>("VexLevelEvents.OnRestart");
    all.Add(KelMessageBus::OnEvent<KelScenarioSucceededEvent>().Subscribe([this](const KelScenarioSucceededEvent& e) {
        auto p = e.Position();
        Write("KelScenarioSucceededEvent", ", \"Position\": " + (p ? Vector(*p) : std::string("null")));
    }));
    all.Add(KelMessageBus::OnEvent<VexLevelEvents::OnSuccess>().Subscribe([this](const VexLevelEvents::OnSuccess& e) {
        auto p = e.EffectsPlayerPosition();
        Write("VexLevelEvents.OnSuccess",
              DelayField(e) + ", \"EffectsPlayerPosition\": " + (p ? Vector(*p) : std::string("null")));
    }));
    all.Add(KelMessageBus::OnEvent<EventManager::OnCharacterScored>().Subscribe(
        [this](const EventManager::OnCharacterScored& e) {
            Write("EventManager.OnCharacterScored", DelayField(e) + ", \"Character\": " + Character(e.Character) +
                                                        ", \"Score\": " + std::to_string(e.Score));
        }));
    all.Add(KelMessageBus::OnEvent<EventManager::OnCharacterTakeDamage>().Subscribe(
        [this](const EventManager::OnCharacterTakeDamage& e) {
            Write("EventManager.OnCharacterTakeDamage", DelayField(e) + ", \"Character\": " + Character(e.Character) +
                                                            ", \"Health\": " + std::to_string(e.Health));
        }));
    all.Add(KelMessageBus::OnEvent<EventManager::OnCharacterDeath>().Subscribe(
        [this](const EventManager::OnCharacterDeath& e) {
            Write("EventManager.OnCharacterDeath", DelayField(e) + ", \"Character\": " + Character(e.Character));
        }));
    all.Add(KelMessageBus::OnEvent<EventManager::OnLevelEndAction>().Subscribe(
        [this](const EventManager::OnLevelEndAction& e) {
            Write("EventManager.OnLevelEndAction", DelayField(e) + ", \"Character\": " + Character(e.Character));
        }));
    SubscribeLevelScenes();
    return true;
}

void TraceWriter::Close() {
    std::string ignored;
    Close(ignored);
}

bool TraceWriter::Close(std::string& outError) {
    // Handlers end before the file goes. On a repeated call both members are already null, so only
    // the stored result is returned.
    if (subscriptions)
        subscriptions->all.Dispose();
    subscriptions.reset();
    if (file != nullptr) {
        // Lines wait in the stream's buffer: a full disk shows only when they are flushed.
        const bool flushed = std::fflush(file) == 0 && std::ferror(file) == 0;
        // fclose can change errno, so the value left by the flush is saved for the message.
        const int flushErrno = errno;
        const bool closed = std::fclose(file) == 0;
        file = nullptr;
        if ((!flushed || !closed) && writeError.empty())
            writeError = "cannot write the trace file " + path + ": " + std::strerror(flushed ? errno : flushErrno);
    }
    outError = writeError;
    return writeError.empty();
}

void TraceWriter::Write(const char* eventName, const std::string& fields) {
    // Covers a call before a successful Open or after Close.
    if (file == nullptr)
        return;
    line.clear();
    line += "{\"frame\": ";
    line += std::to_string(engine::Time::FrameCount());
    line += ", \"time\": ";
    line += engine::JsonNumber::Format(static_cast<double>(engine::Time::TimeSinceLevelLoad()));
    line += ", \"event\": \"";
    line += eventName;
    line += "\"";
    line += fields;
    line += "}\n";
    if (std::fputs(line.c_str(), file) < 0) {
        // Set before Close runs, so a flush that fails there cannot replace the first message.
        if (writeError.empty())
            writeError = "cannot write the trace file " + path + ": " + std::strerror(errno);
        engine::Log::Error(writeError + "; the trace stops here");
        Close();
        return;
    }
    // Counts lines the stream accepted; they may still be in its buffer.
    ++lines;
}

}  // namespace app
