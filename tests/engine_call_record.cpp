#include "engine_call_record.h"

namespace engine_test {

namespace {

// What a record shows for the board at a call that does not read it.
const rules::Board kUnreadBoard = [] {
  rules::Board board;
  board.fill('?');
  return board;
}();

}  // namespace

std::string Describe(const CallEntry& entry) {
  const std::string first = std::to_string(entry.first);
  const std::string second = std::to_string(entry.second);
  switch (entry.call) {
    case Hook::kDepthSetting:
      return "DepthSetting() -> " + first;
    case Hook::kReportProgress:
      return "ReportProgress(" + first + ", " + second + ")";
    case Hook::kTrialPlaced:
      return "TrialPlaced()";
    case Hook::kLeafScored:
      return "LeafScored(" + first + ", " + second + ")";
    case Hook::kTrialUndone:
      return "TrialUndone()";
    case Hook::kNodeDone:
      return std::string("NodeDone(") + entry.side + ", " + (entry.second ? "cut-off" : "full") +
             ")";
  }
  return "?";
}

RecordingHooks::RecordingHooks(const rules::GameState& game, HookScript script, CallRecord& record,
                               bool seesGame)
    : game_(game), script_(std::move(script)), seesGame_(seesGame), record_(record) {
  // Keeps the storage of the record's vectors for the next search.
  record_.calls.clear();
  record_.boards.clear();
  record_.leafTerms.clear();
  record_.nodeScores.clear();
}

void RecordingHooks::Follow(const engine::CellScores& cellScores,
                            std::function<void()> requestStop) {
  cellScores_ = &cellScores;
  requestStop_ = std::move(requestStop);
}

void RecordingHooks::Add(const CallEntry& entry) {
  record_.calls.push_back(entry);
  if (seesGame_) {
    record_.boards.push_back(game_.board);
  }
  const bool progress = entry.call == Hook::kDepthSetting || entry.call == Hook::kReportProgress;
  if (!progress && ++otherCalls_ == script_.stopInside) {
    requestStop_();
  }
}

void RecordingHooks::AddShown(const CallEntry& entry) {
  if (Shows()) {
    Add(entry);
  }
}

int RecordingHooks::DepthSetting() {
  const int answer = script_.depthSetting(script_.settingByEvents ? Events() : depthCalls_);
  ++depthCalls_;
  Add({Hook::kDepthSetting, answer});
  return answer;
}

// Hooks that show the search on demand read the game only at the calls that show it.
void RecordingHooks::ReportProgress(int count, int total) {
  ++progressCalls_;
  Add({Hook::kReportProgress, count, total});
  if (script_.shows && seesGame_) {
    record_.boards.back() = kUnreadBoard;
  }
}

void RecordingHooks::TrialPlaced() { AddShown({Hook::kTrialPlaced}); }

void RecordingHooks::LeafScored(int value, std::int64_t count) {
  if (seesGame_ && Shows()) {
    record_.leafTerms.push_back(*cellScores_);
  }
  AddShown({Hook::kLeafScored, value, count});
}

void RecordingHooks::TrialUndone() { AddShown({Hook::kTrialUndone}); }

void RecordingHooks::NodeDone(char side, const engine::MoveScores& moveScores, bool cutOffSearch) {
  // The top-level node is the last to finish; a searcher shows its scores when it is done.
  record_.topScores = moveScores;
  if (seesGame_ && Shows()) {
    record_.nodeScores.push_back(moveScores);
  }
  AddShown({Hook::kNodeDone, 0, cutOffSearch, side});
}

}  // namespace engine_test
