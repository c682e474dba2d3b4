#include "engine_call_record.h"

namespace engine_test {

std::string Describe(const CallEntry& entry) {
  const std::string first = std::to_string(entry.first);
  const std::string second = std::to_string(entry.second);
  switch (entry.call) {
    case Call::kDepthSetting:
      return "DepthSetting() -> " + first;
    case Call::kReportProgress:
      return "ReportProgress(" + first + ", " + second + ")";
    case Call::kTrialPlaced:
      return "TrialPlaced()";
    case Call::kLeafScored:
      return "LeafScored(" + first + ", " + second + ")";
    case Call::kTrialUndone:
      return "TrialUndone()";
    case Call::kNodeDone:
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
  const bool progress = entry.call == Call::kDepthSetting || entry.call == Call::kReportProgress;
  if (!progress && ++otherCalls_ == script_.stopInside) {
    requestStop_();
  }
}

int RecordingHooks::DepthSetting() {
  const int answer = script_.depthSetting(depthCalls_++);
  Add({Call::kDepthSetting, answer});
  return answer;
}

void RecordingHooks::ReportProgress(int count, int total) {
  Add({Call::kReportProgress, count, total});
}

void RecordingHooks::TrialPlaced() { Add({Call::kTrialPlaced}); }

void RecordingHooks::LeafScored(int value, std::int64_t count) {
  if (seesGame_) {
    record_.leafTerms.push_back(*cellScores_);
  }
  Add({Call::kLeafScored, value, count});
}

void RecordingHooks::TrialUndone() { Add({Call::kTrialUndone}); }

void RecordingHooks::NodeDone(char side, const engine::MoveScores& moveScores, bool cutOffSearch) {
  record_.nodeScores.push_back(moveScores);
  Add({Call::kNodeDone, 0, cutOffSearch, side});
}

}  // namespace engine_test
