#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <string>

namespace app {

/// Follows the matches of a run on the bus and prints one summary line per match once its outcome is known and
/// the scores that outcome brings are in (at the next level load or start, or at Flush):
///
///     match 1: level Level0 (level 1), success after 31.4 s; scores Player 3, Enemy 0; hits taken Player 1, Enemy 3
///
/// It also tells a headless run when to end: once the wanted number of outcomes is reached and the end screen
/// of the last one shows.
class MatchReport {
public:
    MatchReport();
    ~MatchReport();
    MatchReport(const MatchReport&) = delete;
    MatchReport& operator=(const MatchReport&) = delete;

    /// Starts following the bus.
    void Subscribe();
    /// Most summary lines kept for Lines(): a run may go on for days, and every line is printed anyway.
    static constexpr std::size_t kKeptLines = 100;

    /// Matches that have had their outcome.
    int Outcomes() const { return outcomes; }
    /// Number of successes so far.
    int Successes() const { return successes; }
    /// Number of failures so far.
    int Failures() const { return failures; }
    /// True while an end-of-level screen is fully shown (the last outcome's screen).
    static bool EndScreenShowing();
    /// Prints the line of the last match if it is not printed yet (the run calls it before its own totals).
    void Flush();
    /// The last summary lines printed (at most kKeptLines, oldest first).
    const std::deque<std::string>& Lines() const { return lines; }

private:
    struct Match {
        bool open = false;
        std::string level;
        int levelNumber = 0;
        float startTime = 0;
        std::string outcome;
        float seconds = 0;
        std::map<std::string, int> scores;
        std::map<std::string, int> hits;
    };
    void Begin();
    void End(const char* outcome);

    struct Subscriptions;
    std::unique_ptr<Subscriptions> subscriptions;
    // Only the totals and the last match are kept: its line waits for the scores its outcome brings.
    int outcomes = 0;
    int successes = 0;
    int failures = 0;
    Match last;
    Match current;
    std::string level;
    int levelNumber = 0;
    std::deque<std::string> lines;
    bool unprinted = false;  // the last match's line waits for the scores its outcome brings
};

}  // namespace app
