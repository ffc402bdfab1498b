/*
 * Records a scripted input session to a log of JSON lines, replays it and compares what the game
 * saw in each frame; further tests load logs written by hand, with gaps, with mistakes or from
 * paths that do not exist. In the round trip a recording source sits between the script and Input
 * and feeds the writer, and later the loaded log takes the script's place as the source. Input is
 * global state, so these tests reset it before installing a source and take the source away again
 * before it is destroyed.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/input/InputLogSource.h"
#include "engine/input/InputLogWriter.h"
#include "engine/input/RecordingInputSource.h"
#include "tests/input/InputTestSupport.h"

namespace {

namespace fs = std::filesystem;
using engine::Input;
using engine::InputLogSource;
using engine::InputLogWriter;
using engine::Touch;

// Gives a path in a folder named after the process id, so test processes running side by side do
// not overwrite each other's logs. The folder is created when missing; the file itself is not.
fs::path TempFile(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("dodgeball-input-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir / name;
}

void WriteText(const fs::path& path, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the caller loads it. A file already there is replaced.
    std::ofstream(path) << text;
}

// What the game saw in one frame, to compare a live run with its replay.
struct SeenFrame {
    std::vector<Touch> touches;
    engine::Vector3 mouse;
    bool space = false;
    float horizontal = 0;

    // Touches are compared in order, and their positions, deltas and times without a tolerance, so
    // a log that rounds a number on its way through text fails the round trip.
    bool operator==(const SeenFrame& o) const {
        if (touches.size() != o.touches.size() || mouse != o.mouse || space != o.space || horizontal != o.horizontal)
            return false;
        for (std::size_t i = 0; i < touches.size(); ++i) {
            const Touch& a = touches[i];
            const Touch& b = o.touches[i];
            if (a.fingerId != b.fingerId || a.phase != b.phase || a.tapCount != b.tapCount ||
                a.position.x != b.position.x || a.position.y != b.position.y ||
                a.deltaPosition.x != b.deltaPosition.x || a.deltaPosition.y != b.deltaPosition.y ||
                a.deltaTime != b.deltaTime)
                return false;
        }
        return true;
    }
};

// Reads the state of the latest step, so it has to be called after ctx.Step() to belong to that
// frame.
SeenFrame Seen() {
    SeenFrame f;
    for (int i = 0; i < Input::TouchCount(); ++i)
        f.touches.push_back(Input::GetTouch(i));
    f.mouse = Input::MousePosition();
    f.space = Input::GetKey(engine::KeyCode::Space);
    f.horizontal = Input::GetAxis("Horizontal");
    return f;
}

// A short session with every kind of sample: a drag with a pause, a second finger, a cancel, keys, stick.
void Perform(engine::ScriptedInputSource& s, int frame) {
    // Frames without a case leave the script as it is: in frame 3 the finger of frame 1 is still
    // down but does not move, which is the pause in the drag.
    switch (frame) {
        case 1:
            s.Press({100.25f, 200.5f});
            break;
        case 2:
            s.MoveTo({110.125f, 190.0f});
            break;
        case 4:
            // Pressed while the first finger is still down, so frames 4 to 6 hold two contacts.
            s.PressFinger(9, {600, 1000});
            break;
        case 5:
            s.MoveTo({130, 170});
            s.SetKey(engine::KeyCode::Space, true);
            break;
        case 6:
            s.CancelFinger(9);
            break;
        case 7:
            s.Release();
            s.SetKey(engine::KeyCode::D, true);
            break;
        case 9:
            s.Press({300, 300});
            s.SetStick({0.75f, 0});
            break;
        case 10:
            s.Cancel();
            // The pointer is placed by hand after the cancel, so the log also has to carry a mouse
            // position with no contact behind it.
            s.State().hasPointer = true;
            s.State().pointerPosition = {1, 2};
            break;
        case 12:
            s.ReleaseAll();
            break;
        default:
            break;
    }
}

TEST(InputLogTest, ReplayingARecordedLogReproducesTheSameTouchesFrameByFrame) {
    const fs::path path = TempFile("roundtrip.jsonl");
    std::vector<SeenFrame> live;
    {
        test::SceneContext ctx;
        engine::Input::Reset();
        engine::ScriptedInputSource script;
        InputLogWriter writer;
        std::string error;
        ASSERT_TRUE(writer.Open(path.string(), 720, 1280, error)) << error;
        engine::RecordingInputSource recorder(&script, writer);
        Input::SetSource(&recorder);
        for (int frame = 0; frame < 15; ++frame) {
            // The script changes before the step, which samples it; the reverse order would shift
            // the session by one frame.
            Perform(script, frame);
            ctx.Step();
            live.push_back(Seen());
        }
        // The recorder is a local of this block, so Input must drop its pointer before the block
        // ends. Leaving the block also destroys the writer before the same file is loaded below.
        Input::SetSource(nullptr);
    }
    std::vector<SeenFrame> replayed;
    {
        test::SceneContext ctx;
        // Clears what the live run left behind, such as a partly moved axis, so the replay starts
        // from the same state.
        engine::Input::Reset();
        InputLogSource log;
        std::string error;
        ASSERT_TRUE(log.Load(path.string(), error)) << error;
        EXPECT_EQ(log.ScreenWidth(), 720);
        EXPECT_EQ(log.ScreenHeight(), 1280);
        // The 15 recorded frames are numbered from 0.
        EXPECT_EQ(log.LastFrame(), 14);
        Input::SetSource(&log);
        for (int frame = 0; frame < 15; ++frame) {
            ctx.Step();
            replayed.push_back(Seen());
        }
        // Fifteen steps have used up frames 0 to 14, yet the log counts as finished only once a
        // step goes past its last frame.
        EXPECT_FALSE(log.Finished());
        ctx.Step();
        EXPECT_TRUE(log.Finished());
        Input::SetSource(nullptr);
    }
    ASSERT_EQ(live.size(), replayed.size());
    for (std::size_t i = 0; i < live.size(); ++i)
        EXPECT_TRUE(live[i] == replayed[i]) << "frame " << i;
    // Guards against two empty sessions comparing equal. In frame 6 finger 9 is cancelled, but its
    // touch is still listed beside the first one.
    EXPECT_EQ(live[6].touches.size(), 2u) << "the session really had two fingers";
}

TEST(InputLogTest, FramesMissingFromAHandWrittenLogHoldTheStateBeforeThem) {
    const fs::path path = TempFile("sparse.jsonl");
    // The log has no header line and a blank line in the middle, and both are accepted.
    WriteText(path,
              "{\"frame\": 2, \"primary\": [10, 20], \"keys\": [\"Space\"]}\n"
              "\n"
              "{\"frame\": 6}\n");
    test::SceneContext ctx;
    engine::Input::Reset();
    InputLogSource log;
    std::string error;
    ASSERT_TRUE(log.Load(path.string(), error)) << error;
    Input::SetSource(&log);
    std::vector<bool> down;
    for (int frame = 0; frame < 8; ++frame) {
        ctx.Step();
        // Needs contact and key together, so losing either one too early shows as false.
        down.push_back(Input::GetMouseButton(0) && Input::GetKey(engine::KeyCode::Space));
    }
    // Nothing is held in frames 0 and 1, before the first line. Frames 3 to 5 repeat frame 2, and
    // the line for frame 6 names no contact or key, which releases both.
    EXPECT_EQ(down, (std::vector<bool>{false, false, true, true, true, true, false, false}));
    Input::SetSource(nullptr);
}

TEST(InputLogTest, ABadLogNamesTheFileAndTheLineAndReplaysNothing) {
    struct Case {
        const char* text;
        // A part of the message that is searched for, so the message may say more around it.
        const char* expected;
    };
    // The line number counts the header too: the first case breaks off in its third line. In the
    // cases with big numbers, 4294967297 is 2^32 + 1 and would wrap to 1 in a 32-bit int, a value
    // that looks valid, and 1e300 fits a double but not a float.
    const Case cases[] = {
        {"{\"inputLog\": 1}\n{\"frame\": 0}\n{\"frame\": 1, \"primary\": [1, 2\n", "line 3: not valid JSON"},
        {"{\"primary\": [1, 2]}\n", "line 1: every line needs \"frame\""},
        {"{\"frame\": -3}\n", "line 1: every line needs \"frame\""},
        {"{\"frame\": 1.5}\n", "line 1: every line needs \"frame\""},
        {"{\"frame\": 4}\n{\"frame\": 4}\n", "line 2: frame 4 comes after frame 4"},
        {"{\"frame\": 0, \"keys\": [\"Spacebar\"]}\n", "line 1: unknown key \"Spacebar\""},
        {"{\"frame\": 0, \"primary\": [1]}\n", "line 1: \"primary\" must be a list of two numbers"},
        {"{\"frame\": 0, \"primary\": \"here\"}\n", "line 1: \"primary\" must be a list of two numbers"},
        {"{\"frame\": 0, \"fingers\": [{\"pos\": [1, 2]}]}\n", "line 1: each finger must be"},
        {"{\"frame\": 0, \"fingers\": [{\"id\": 1, \"pos\": [1, 2]}, {\"id\": 1, \"pos\": [3, 4]}]}\n",
         "line 1: finger 1 is listed twice"},
        {"{\"frame\": 0, \"buttons\": [0]}\n", "line 1: \"buttons\" may hold only"},
        {"{\"frame\": 0, \"cancelled\": true}\n", "line 1: \"cancelled\" needs the \"primary\""},
        {"{\"frame\": 0, \"prmary\": [1, 2]}\n", "line 1: unknown member \"prmary\""},
        {"{\"inputLog\": 2}\n", "line 1: unsupported input log version 2"},
        {"[1, 2, 3]\n", "line 1: expected one JSON object per line"},
        // Numbers past their types, once cast without a check (a screen side past int was undefined behaviour,
        // a finger id or button past int wrapped to a small one).
        {"{\"inputLog\": 1, \"screen\": [720, 214748364812]}\n", "line 1: \"screen\" must be [width, height]"},
        {"{\"inputLog\": 1, \"screen\": [720.5, 1280]}\n", "line 1: \"screen\" must be [width, height]"},
        {"{\"inputLog\": 1, \"screen\": [0, 1280]}\n", "line 1: \"screen\" must be [width, height]"},
        {"{\"frame\": 0, \"fingers\": [{\"id\": 4294967297, \"pos\": [1, 2]}]}\n", "line 1: each finger must be"},
        {"{\"frame\": 0, \"buttons\": [4294967297]}\n", "line 1: \"buttons\" may hold only"},
        {"{\"frame\": 0, \"primary\": [1e300, 2]}\n", "line 1: the numbers of \"primary\" are too big"},
    };
    int index = 0;
    for (const Case& c : cases) {
        // A file per case, so the path looked for in the error can only be that of this case.
        const fs::path path = TempFile("bad" + std::to_string(index++) + ".jsonl");
        WriteText(path, c.text);
        SCOPED_TRACE(c.text);
        InputLogSource log;
        std::string error;
        EXPECT_FALSE(log.Load(path.string(), error));
        EXPECT_NE(error.find(path.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        // Lines read before the mistake are dropped as well: the first case has a good frame 0
        // ahead of its broken line, and the count is still 0.
        EXPECT_EQ(log.FrameLineCount(), 0);
        // With no frames to play, a failed log is at its end from the start.
        EXPECT_TRUE(log.Finished());
    }
}

TEST(InputLogTest, AMissingOrUnwritableLogFileIsAClearError) {
    InputLogSource log;
    std::string error;
    // A missing folder makes both the read and the write fail even for a user whom file
    // permissions do not stop.
    EXPECT_FALSE(log.Load("/nonexistent/dir/input.jsonl", error));
    EXPECT_NE(error.find("cannot read the input log /nonexistent/dir/input.jsonl"), std::string::npos) << error;

    InputLogWriter writer;
    EXPECT_FALSE(writer.Open("/nonexistent/dir/out.jsonl", 720, 1280, error));
    // The error string still held the read message before this call, so looking for the write
    // message proves that Open replaced or extended it.
    EXPECT_NE(error.find("cannot write the input log /nonexistent/dir/out.jsonl"), std::string::npos) << error;
    EXPECT_FALSE(writer.IsOpen());
}

}  // namespace
