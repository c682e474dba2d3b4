#include <QFontMetrics>
#include <QPainter>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <functional>
#include <utility>
#include <vector>

#include "engine/search_start.h"
#include "engine/searcher.h"
#include "engine_search_starts.h"
#include "tests/window_fixture.h"
#include "ui/board_view.h"

namespace {

using namespace std::chrono_literals;

// Calls act at every moment the window handles events, until the test ends.
class EveryEventStep {
 public:
  EveryEventStep(QObject* context, std::function<void()> act) : act_(std::move(act)) {
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, context, [this] { act_(); });
    timer_.start();
  }

 private:
  QTimer timer_;
  std::function<void()> act_;
};

// Ends every pause with act, and counts the pauses.
class PauseEnder {
 public:
  PauseEnder(TForm1& form, std::function<void()> act)
      : watch_(&form,
               [this, &form] {
                 if (form.SpeedButton1->isVisible()) {
                   ++pauses;
                   act_();
                 }
               }),
        act_(std::move(act)) {}
  int pauses = 0;

 private:
  EveryEventStep watch_;
  std::function<void()> act_;
};

// position drawn with the text that textAt gives each cell written over it, where not empty.
QImage PictureWithTexts(const rules::GameState& position,
                        const std::function<QString(int, int)>& textAt) {
  QImage picture(kPictureSize, kPictureSize, QImage::Format_RGB32);
  PaintBoard(picture, position);
  for (int x = 0; x < position.boardSize; ++x) {
    for (int y = 0; y < position.boardSize; ++y) {
      const QString text = textAt(x, y);
      if (!text.isEmpty())
        PaintCellText(picture, position.boardSize, x, y, text);
    }
  }
  return picture;
}

// A text written over the board as the rule has it, drawn here rather than by the window's
// painter: bold, 14 points at the layout's 96 pixels per inch (18.67, so 19 pixels), yellow on
// a blue box as wide and as high as the text, without antialiasing.
QImage TextByTheRule(const QString& text) {
  QFont font;
  font.setPixelSize(19);
  font.setBold(true);
  font.setStyleStrategy(QFont::NoAntialias);
  const QFontMetrics metrics(font);
  QImage box(metrics.horizontalAdvance(text), metrics.height(), QImage::Format_RGB32);
  box.fill(QColor(0, 0, 255));
  QPainter painter(&box);
  painter.setFont(font);
  painter.setPen(QColor(255, 255, 0));
  painter.drawText(box.rect(), Qt::AlignLeft | Qt::AlignTop, text);
  return box;
}

// picture shows text with the top left corner of its box at anchor, and no box starts before.
void ExpectTextAt(const QImage& picture, QPoint anchor, const QString& text) {
  const QImage expected = TextByTheRule(text);
  int ink = 0;
  for (int y = 0; y < expected.height(); ++y) {
    for (int x = 0; x < expected.width(); ++x) {
      ink += expected.pixelColor(x, y) == QColor(255, 255, 0);
    }
  }
  ASSERT_GT(ink, 0) << "the rule's text has no ink";
  EXPECT_TRUE(picture.copy(QRect(anchor, expected.size())) == expected)
      << text.toStdString() << " at " << anchor.x() << ", " << anchor.y();
  const QColor blue(0, 0, 255);
  if (anchor.x() > 0) {
    EXPECT_NE(picture.pixelColor(anchor - QPoint(1, 0)), blue) << text.toStdString();
  }
  if (anchor.y() > 0) {
    EXPECT_NE(picture.pixelColor(anchor - QPoint(0, 1)), blue) << text.toStdString();
  }
}

// The top left corner of a cell's text lies at the centre of the cell.
QPoint Anchor(int x, int y, int cell) { return {x * cell + cell / 2, y * cell + cell / 2}; }

// What every node of a search reported, taken from a search of the same position without a
// window.
struct NodeReport {
  char side;
  engine::MoveScores scores;
  bool cutOff;
  rules::GameState position;
};

struct LeafReport {
  int value;
  engine::CellScores terms;
  rules::GameState position;
};

class RecordingHooks : public engine::NoHooks {
 public:
  RecordingHooks(int depth, rules::GameState& game) : NoHooks(depth), game_(game) {}
  void LeafScored(int value, std::int64_t) override {
    leaves.push_back({value, searcher->LastCellScores(), game_});
  }
  void NodeDone(char side, const engine::MoveScores& scores, bool cutOff) override {
    nodes.push_back({side, scores, cutOff, game_});
  }
  std::vector<NodeReport> nodes;
  std::vector<LeafReport> leaves;
  const engine::Searcher* searcher = nullptr;

 private:
  rules::GameState& game_;
};

class ComputerTurn : public WindowTest {
 protected:
  // Runs the search that the window's turn will run, without the window.
  RecordingHooks Expected(int depth, char side, bool cutOff) {
    expectedGame = form->Game();
    RecordingHooks hooks(depth, expectedGame);
    engine::Searcher searcher(expectedGame, hooks);
    hooks.searcher = &searcher;
    engine_test::SearchWith(
        searcher, cutOff ? engine::SearchKind::kCutOff : engine::SearchKind::kMinimax, depth, side);
    return hooks;
  }

  void ComputerMove() { form->ComputerMove(moveX, moveY); }

  // The board picture at every pause of a computer turn; "繼續" ends each.
  std::vector<QImage> PicturesAtPauses() {
    std::vector<QImage> shown;
    PauseEnder ender(*form, [&] {
      shown.push_back(form->Image1->Canvas().copy());
      form->SpeedButton1->click();
    });
    ComputerMove();
    return shown;
  }

  rules::GameState expectedGame;
  int moveX = 99;
  int moveY = 99;
};

TEST_F(ComputerTurn, AnswersThePersonsMove) {
  form->SpinEdit2->setValue(3);
  rules::GameState expected = form->Game();
  rules::PlaceDisc(expected, rules::kBlack, 1, 3);
  engine::NoHooks quiet(3);
  engine::Searcher searcher(expected, quiet);
  const engine::SearchResult chosen =
      engine_test::SearchWith(searcher, engine::SearchKind::kCutOff, 3, rules::kWhite);
  ASSERT_NE(chosen.x, engine::kNoMove);
  rules::PlaceDisc(expected, rules::kWhite, chosen.x, chosen.y);

  PressCell(1, 3);
  EXPECT_EQ(Position(), rules::FormatBoardRows(expected));
  EXPECT_EQ(form->Label5->text(), "評估:" + QString::number(chosen.value));
  EXPECT_EQ(Selector(), "黑");
  EXPECT_EQ(Caption(), "黑下");
  EXPECT_TRUE(QRegularExpression("^思考時間=\\d+\\.\\d\\d$").match(form->Label6->text()).hasMatch())
      << form->Label6->text().toStdString();
  EXPECT_EQ(form->Label7->text(),
            "思考盤數=" + QString::number(form->Searcher().PositionsSearched()));
}

TEST_F(ComputerTurn, ReportsTheCellItPlayedAndTheScore) {
  form->SpinEdit2->setValue(0);
  ComputerMove();
  // Depth 0 from the start: all four moves score 8 and the first in scan order wins.
  EXPECT_EQ(moveX, 1);
  EXPECT_EQ(moveY, 3);
  EXPECT_EQ(form->Game().At(1, 3), rules::kBlack);
  EXPECT_EQ(form->Label5->text(), "評估:8");
  EXPECT_EQ(Selector(), "白");
  EXPECT_EQ(Caption(), "白下");
}

constexpr char kNoReply4[] = "BW.B/.BB./BB.B/.W.B";

TEST_F(ComputerTurn, AMoveAfterWhichTheOpponentCannotReplyIsNotPlayed) {
  SetPosition(kNoReply4, 4);
  form->SpinEdit2->setValue(1);
  form->Label6->setText("思考時間=left by an earlier turn");
  ComputerMove();
  EXPECT_EQ(moveX, -1);
  EXPECT_EQ(moveY, -1);
  EXPECT_EQ(Position(), kNoReply4);
  EXPECT_EQ(Selector(), "白");
  EXPECT_EQ(Caption(), "白下");
  EXPECT_EQ(form->Label5->text(), "評估");
  EXPECT_TRUE(QRegularExpression("^思考時間=\\d+\\.\\d\\d$").match(form->Label6->text()).hasMatch())
      << form->Label6->text().toStdString();
}

TEST_F(ComputerTurn, AtDepthZeroTheOnlyMoveIsPlayed) {
  SetPosition(kNoReply4, 4);
  form->SpinEdit2->setValue(0);
  ComputerMove();
  EXPECT_EQ(moveX, 2);
  EXPECT_EQ(moveY, 0);
  EXPECT_EQ(form->Label5->text(), "評估:36");
  EXPECT_EQ(Position(), "BBBB/.BB./BB.B/.W.B");
}

TEST_F(ComputerTurn, AFullBoardOnlyAnnouncesTheResultAgain) {
  SetPosition("BBBB/BBWW/BWWW/BWWB", 4);
  form->ComboBox1->setCurrentText("白");
  ComputerMove();
  EXPECT_EQ(Caption(), "黑勝2");
  EXPECT_EQ(Selector(), "白");
  EXPECT_EQ(form->Label6->text(), "思考時間=");
  EXPECT_EQ(form->Label7->text(), "思考盤數=");
  EXPECT_EQ(moveX, -1);
}

TEST_F(ComputerTurn, AMoveThatFillsTheBoardAnnouncesAndStillToggles) {
  SetPosition("BBBBBB/BBBBBB/BBBWWW/WWWBWB/WWWWWW/WWWWW.", 6);
  ComputerMove();
  EXPECT_EQ(Caption(), "黑勝4");
  EXPECT_EQ(Selector(), "白");
}

TEST_F(ComputerTurn, PassHandsTheTurnToTheComputer) {
  form->SpinEdit2->setValue(1);
  form->BitBtn3->click();
  // The computer played white on the new board.
  EXPECT_EQ(Selector(), "黑");
  EXPECT_EQ(Caption(), "黑下");
  int white = 0;
  for (char c : Position())
    white += c == 'W';
  EXPECT_EQ(white, 4);
}

TEST_F(ComputerTurn, ComputerButtonPlaysTheSelectorsSide) {
  form->SpinEdit2->setValue(1);
  form->ComboBox1->setCurrentText("綠");
  form->BitBtn2->click();
  EXPECT_EQ(Selector(), "白");
  EXPECT_EQ(form->Game().At(1, 3), rules::kBlack);
}

struct CountCase {
  bool cutOff;
  const char* label;
};

class PositionCount : public ComputerTurn, public testing::WithParamInterface<CountCase> {};

TEST_P(PositionCount, ShowsTheLeavesOfTheSearch) {
  form->SpinEdit2->setValue(3);
  form->CheckBox4->setChecked(GetParam().cutOff);
  form->BitBtn2->click();
  EXPECT_EQ(form->Label7->text(), GetParam().label);
}

INSTANTIATE_TEST_SUITE_P(Searches, PositionCount,
                         testing::Values(CountCase{false, "思考盤數=244"},
                                         CountCase{true, "思考盤數=112"}));

TEST_F(ComputerTurn, EachTurnCountsItsPositionsFromZero) {
  form->SpinEdit2->setValue(3);
  form->BitBtn2->click();
  ASSERT_EQ(form->Label7->text(), "思考盤數=112");
  rules::GameState second = form->Game();
  engine::NoHooks quiet(3);
  engine::Searcher searcher(second, quiet);
  engine_test::SearchWith(searcher, engine::SearchKind::kCutOff, 3, rules::kWhite);
  form->BitBtn2->click();
  EXPECT_EQ(form->Label7->text(), "思考盤數=" + QString::number(searcher.PositionsSearched()));
}

struct ProgressCase {
  int n;
  // Captions by their place among the caption's changes.
  std::vector<std::pair<std::size_t, QString>> shown;
};

class Progress : public ComputerTurn, public testing::WithParamInterface<ProgressCase> {};

TEST_P(Progress, CaptionCountsTheTopLevelCells) {
  const auto& [n, shown] = GetParam();
  form->SpinEdit1->setValue(n);
  form->NewGame();
  form->SpinEdit2->setValue(0);
  QStringList captions;
  QObject::connect(form.get(), &QWidget::windowTitleChanged,
                   [&](const QString& title) { captions << title; });
  ComputerMove();
  // Each change of the caption, in order; repeated percentages do not change it.
  ASSERT_GT(captions.size(), shown.back().first + 1);
  for (const auto& [place, caption] : shown) {
    EXPECT_EQ(captions[place], caption) << "change " << place;
  }
  EXPECT_EQ(captions[captions.size() - 2], "電腦思考 100%");
  EXPECT_EQ(captions.back(), "白下");
}

// On 6 × 6 the eighteenth cell of 36 is half the way.
INSTANTIATE_TEST_SUITE_P(
    Sizes, Progress,
    testing::Values(ProgressCase{4, {{0, "電腦思考 6%"}, {1, "電腦思考 13%"}}},
                    ProgressCase{6, {{0, "電腦思考 3%"}, {17, "電腦思考 50%"}}},
                    ProgressCase{20, {{0, "電腦思考 0%"}, {1, "電腦思考 1%"}}}));

TEST_F(ComputerTurn, TheMoveBlinksTwiceAndIsPlayedOnce) {
  form->SpinEdit2->setValue(0);
  const QImage without = form->Image1->Canvas().copy();
  rules::GameState played = form->Game();
  rules::PlaceDisc(played, rules::kBlack, 1, 3);
  QImage with = without.copy();
  PaintBoard(with, played);

  std::vector<QImage> shown{without};
  EveryEventStep watch(form.get(), [&] {
    if (form->Image1->Canvas() != shown.back())
      shown.push_back(form->Image1->Canvas().copy());
  });
  ComputerMove();
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_TRUE(shown[1] == with);
  EXPECT_TRUE(shown[2] == without);
  EXPECT_TRUE(shown[3] == with);
  EXPECT_EQ(Position(), rules::FormatBoardRows(played));
}

// A window as it starts, with the blink it has by default.
TEST(ComputerTurnBlink, EachOfTheFourStepsShowsForATenthOfASecond) {
  using Clock = std::chrono::steady_clock;
  TForm1 form;
  form.show();
  form.SpinEdit2->setValue(0);
  std::vector<Clock::time_point> changes;
  QImage shown = form.Image1->Canvas().copy();
  EveryEventStep watch(&form, [&] {
    if (form.Image1->Canvas() != shown) {
      shown = form.Image1->Canvas().copy();
      changes.push_back(Clock::now());
    }
  });
  const Clock::time_point start = Clock::now();
  int moveX = -1;
  int moveY = -1;
  form.ComputerMove(moveX, moveY);
  const Clock::time_point end = Clock::now();
  // Without the move (as at the start), with it, without it, with it again.
  ASSERT_EQ(changes.size(), 3u);
  const Clock::time_point steps[] = {start, changes[0], changes[1], changes[2], end};
  for (int i = 0; i < 4; ++i) {
    EXPECT_GE(steps[i + 1] - steps[i], 100ms) << "step " << i;
  }
}

TEST_F(ComputerTurn, TraceRedrawsEveryTrialAndItsUndoing) {
  form->SpinEdit2->setValue(0);
  form->CheckBox1->setChecked(true);
  std::vector<std::string> seen;
  EveryEventStep watch(form.get(), [&] {
    if (seen.empty() || seen.back() != Position())
      seen.push_back(Position());
  });
  ComputerMove();
  // Four trials, each shown and taken back, then the blink.
  const std::string start = "....../....../..BW../..WB../....../......";
  ASSERT_GE(seen.size(), 9u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NE(seen[2 * i + 1], start) << i;
    EXPECT_EQ(seen[2 * i + 2], start) << i;
  }
}

TEST_F(ComputerTurn, ContinueButtonEndsEveryPause) {
  form->SpinEdit2->setValue(0);
  form->CheckBox3->setChecked(true);
  PauseEnder ender(*form, [&] { form->SpeedButton1->click(); });
  ComputerMove();
  EXPECT_EQ(ender.pauses, 4);
  EXPECT_FALSE(form->SpeedButton1->isVisible());
  EXPECT_EQ(moveX, 1);
}

TEST_F(ComputerTurn, AnyKeyEndsAPauseButAKeyBeforeItDoesNot) {
  form->SpinEdit2->setValue(0);
  form->CheckBox2->setChecked(true);
  QTest::keyClick(form->Edit1, Qt::Key_Shift);
  ASSERT_TRUE(form->ContinueFlag());
  PauseEnder ender(*form, [&] { QTest::keyClick(form->Edit1, Qt::Key_X, Qt::AltModifier); });
  ComputerMove();
  // The one node of a depth-0 search pauses once, and the key pressed before did not end it.
  EXPECT_EQ(ender.pauses, 1);
}

TEST_F(ComputerTurn, CellScoresShowEveryTermAndTheTotal) {
  form->SpinEdit2->setValue(1);
  form->CheckBox3->setChecked(true);
  const RecordingHooks expected = Expected(1, rules::kBlack, true);
  const std::vector<QImage> shown = PicturesAtPauses();
  ASSERT_EQ(shown.size(), expected.leaves.size());
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const LeafReport& leaf = expected.leaves[i];
    QImage picture = PictureWithTexts(leaf.position, [&](int x, int y) {
      const int term = leaf.terms[rules::CellIndex(x, y)];
      return term == 0 ? QString() : QString::number(term);
    });
    PaintTextAt(picture, {0, 0}, "Score = " + QString::number(leaf.value));
    EXPECT_TRUE(shown[i] == picture) << "leaf " << i;
  }
}

TEST_F(ComputerTurn, TextsOverTheBoardLookAsTheRuleSays) {
  form->SpinEdit2->setValue(0);
  form->CheckBox3->setChecked(true);
  form->CheckBox2->setChecked(true);
  std::vector<std::pair<QImage, rules::GameState>> shown;
  PauseEnder ender(*form, [&] {
    shown.emplace_back(form->Image1->Canvas().copy(), form->Game());
    form->SpeedButton1->click();
  });
  ComputerMove();
  // The four leaves of a depth-0 search from the start, each with its cell scores, then the
  // top node with the scores of its moves.
  ASSERT_EQ(shown.size(), 5u);
  const int cell = 83;
  {
    const auto& [picture, leaf] = shown.front();
    engine::CellScores terms{};
    const int value = engine::Evaluate(leaf, terms);
    for (int x = 0; x < 6; ++x) {
      for (int y = 0; y < 6; ++y) {
        const int term = terms[rules::CellIndex(x, y)];
        if (term != 0)
          ExpectTextAt(picture, Anchor(x, y, cell), QString::number(term));
      }
    }
    ExpectTextAt(picture, {0, 0}, "Score = " + QString::number(value));
  }
  const auto& [picture, node] = shown.back();
  int moves = 0;
  for (int x = 0; x < 6; ++x) {
    for (int y = 0; y < 6; ++y) {
      if (rules::CanPlace(node, rules::kBlack, x, y)) {
        ++moves;
        // Every move from the start scores 8 at depth 0.
        ExpectTextAt(picture, Anchor(x, y, cell), "8");
      }
    }
  }
  EXPECT_EQ(moves, 4);
}

struct MoveScoresCase {
  bool cutOff;
  int depth;
  bool expectCut;
};

class MoveScoresDisplay : public ComputerTurn,
                          public testing::WithParamInterface<MoveScoresCase> {};

TEST_P(MoveScoresDisplay, ShowsEveryTrialAndCutWhereACutOffSkippedALegalMove) {
  const auto [cutOff, depth, expectCut] = GetParam();
  form->SpinEdit2->setValue(depth);
  form->CheckBox4->setChecked(cutOff);
  form->CheckBox2->setChecked(true);
  const RecordingHooks expected = Expected(depth, rules::kBlack, cutOff);
  const std::vector<QImage> shown = PicturesAtPauses();
  ASSERT_EQ(shown.size(), expected.nodes.size());
  int cuts = 0;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const NodeReport& node = expected.nodes[i];
    const QImage picture = PictureWithTexts(node.position, [&](int x, int y) {
      const int v = node.scores[rules::CellIndex(x, y)];
      if (v != engine::kUnscored)
        return QString::number(v);
      if (node.cutOff && rules::CanPlace(node.position, node.side, x, y)) {
        ++cuts;
        return QString("CUT");
      }
      return QString();
    });
    EXPECT_TRUE(shown[i] == picture) << "node " << i;
  }
  EXPECT_EQ(cuts > 0, expectCut);
}

INSTANTIATE_TEST_SUITE_P(Searches, MoveScoresDisplay,
                         testing::Values(MoveScoresCase{true, 0, false},
                                         MoveScoresCase{true, 1, false},
                                         MoveScoresCase{true, 3, true},
                                         MoveScoresCase{false, 3, false}));

TEST_F(ComputerTurn, PressesAndButtonsDuringATurnDoNothing) {
  form->SpinEdit2->setValue(0);
  form->CheckBox3->setChecked(true);
  form->SpinEdit1->setValue(8);
  int pauses = 0;
  PauseEnder ender(*form, [&] {
    if (++pauses == 2) {
      PressCell(4, 2);
      form->BitBtn1->click();
      form->BitBtn2->click();
      form->BitBtn3->click();
      // The depth field stays live.
      form->SpinEdit2->setValue(0);
    }
    form->SpeedButton1->click();
  });
  ComputerMove();
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_EQ(form->Game().boardSize, 6);
  EXPECT_EQ(Position(), "....../....../..BW../.BBB../....../......");
  EXPECT_EQ(Selector(), "白");
  EXPECT_EQ(pauses, 4);
}

TEST_F(ComputerTurn, ClosingDuringAPauseEndsTheTurnAtOnce) {
  form->SpinEdit2->setValue(2);
  form->CheckBox3->setChecked(true);
  PauseEnder ender(*form, [&] { form->close(); });
  ComputerMove();
  EXPECT_EQ(ender.pauses, 1);
  EXPECT_EQ(moveX, -1);
  EXPECT_EQ(Position(), "....../....../..BW../..WB../....../......");
  EXPECT_FALSE(form->isVisible());
}

// On one thread each top-level move takes tens of milliseconds, so the count moves between the
// window's rounds of events; more threads may finish the moves together.
TEST_F(ComputerTurn, ALongSearchKeepsTheWindowAlive) {
  form->SetSearchThreads(1);
  form->SpinEdit2->setValue(9);
  form->CheckBox4->setChecked(false);
  QStringList counts;
  bool paused = false;
  EveryEventStep watch(form.get(), [&] {
    if (form->SpeedButton1->isVisible()) {
      paused = true;
      form->close();
      return;
    }
    const QString shown = form->Label7->text();
    if (counts.isEmpty() || counts.back() != shown)
      counts << shown;
    // A box ticked while the computer thinks takes effect at the next leaf.
    if (counts.size() == 2)
      form->CheckBox3->setChecked(true);
  });
  ComputerMove();
  EXPECT_GE(counts.size(), 2) << "the count moved while the search ran";
  EXPECT_TRUE(paused);
  // Closed during the search: nothing was played and the board is as it was.
  EXPECT_EQ(moveX, -1);
  EXPECT_EQ(Position(), "....../....../..BW../..WB../....../......");
}

// The board follows the search only while a display is on: a display ticked in the middle of
// a search must find the board holding the leaf being scored, its terms and its value. On one
// thread, so that top-level moves are left when the box is ticked.
TEST_F(ComputerTurn, CellScoresTickedDuringASearchShowTheLeafBeingScored) {
  form->SetSearchThreads(1);
  const int depth = 9;
  form->SpinEdit2->setValue(depth);
  form->CheckBox4->setChecked(false);
  const rules::GameState start = form->Game();
  int handled = 0;
  int pauses = 0;
  EveryEventStep watch(form.get(), [&] {
    if (!form->SpeedButton1->isVisible()) {
      if (++handled == 2) {
        form->CheckBox3->setChecked(true);
      }
      return;
    }
    const rules::GameState& leaf = form->Game();
    engine::CellScores terms{};
    const int value = engine::Evaluate(leaf, terms);
    QImage picture = PictureWithTexts(leaf, [&](int x, int y) {
      const int term = terms[rules::CellIndex(x, y)];
      return term == 0 ? QString() : QString::number(term);
    });
    PaintTextAt(picture, {0, 0}, "Score = " + QString::number(value));
    EXPECT_TRUE(form->Image1->Canvas() == picture) << "pause " << pauses;
    // Every level of the tree put one disc on the board.
    EXPECT_EQ(rules::DiscCount(leaf), rules::DiscCount(start) + depth + 1) << "pause " << pauses;
    if (++pauses == 3) {
      form->close();
    } else {
      form->SpeedButton1->click();
    }
  });
  ComputerMove();
  EXPECT_EQ(pauses, 3);
  EXPECT_EQ(form->Game().board, start.board);
}

// Calls act whenever the window's caption changes, at once, before the search goes on.
class EveryCaption : public QObject {
 public:
  EveryCaption(QWidget& window, std::function<void()> act) : act_(std::move(act)) {
    window.installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::WindowTitleChange) {
      act_();
    }
    return false;
  }

 private:
  std::function<void()> act_;
};

// The caption and Label7 as the window shows them when each top-level cell is reported.
struct Shown {
  QString caption;
  QString count;
  bool operator==(const Shown&) const = default;
};

struct TurnSeen {
  std::vector<Shown> atCells;
  QString evaluation;
  QString count;
  std::string board;
};

TurnSeen TurnOnThreads(int threads, bool cutOff, int depth, std::function<void(TForm1&)> midway) {
  TForm1 form;
  form.SetMessageBox([](const QString&) {});
  form.SetBlinkStep(std::chrono::milliseconds(0));
  form.SetSearchThreads(threads);
  form.show();
  form.SpinEdit2->setValue(depth);
  form.CheckBox4->setChecked(cutOff);
  TurnSeen seen;
  EveryCaption watch(form, [&] {
    const QString caption = form.windowTitle();
    if (caption.startsWith("電腦思考")) {
      seen.atCells.push_back({caption, form.Label7->text()});
      if (seen.atCells.size() == 20 && midway) {
        midway(form);
      }
    }
  });
  int moveX = -1;
  int moveY = -1;
  form.ComputerMove(moveX, moveY);
  seen.evaluation = form.Label5->text();
  seen.count = form.Label7->text();
  seen.board = rules::FormatBoardRows(form.Game());
  return seen;
}

TEST(ComputerTurnOnThreads, ShowsAtEveryTopCellWhatOneThreadShows) {
  for (const bool cutOff : {false, true}) {
    const TurnSeen alone = TurnOnThreads(1, cutOff, 5, nullptr);
    ASSERT_EQ(alone.atCells.size(), 36u);
    for (const int threads : {2, 4}) {
      SCOPED_TRACE(std::to_string(threads) + " threads, cut-off " + std::to_string(cutOff));
      const TurnSeen together = TurnOnThreads(threads, cutOff, 5, nullptr);
      EXPECT_EQ(together.atCells, alone.atCells);
      EXPECT_EQ(together.evaluation, alone.evaluation);
      EXPECT_EQ(together.count, alone.count);
      EXPECT_EQ(together.board, alone.board);
    }
  }
}

// A display ticked, or the depth field changed, in the middle of the search: from the next
// top-level cell at the latest the window searches on alone with its hooks, and ends as one
// thread does.
TEST(ComputerTurnOnThreads, ADisplayOrDepthChangedMidwayGoesOnAlone) {
  const std::function<void(TForm1&)> changes[] = {
      [](TForm1& form) { form.CheckBox1->setChecked(true); },
      [](TForm1& form) { form.SpinEdit2->setValue(2); },
  };
  for (const auto& change : changes) {
    const TurnSeen alone = TurnOnThreads(1, true, 5, change);
    const TurnSeen together = TurnOnThreads(2, true, 5, change);
    ASSERT_GE(together.atCells.size(), 20u);
    EXPECT_TRUE(
        std::equal(alone.atCells.begin(), alone.atCells.begin() + 20, together.atCells.begin()));
    EXPECT_EQ(together.evaluation, alone.evaluation);
    EXPECT_EQ(together.count, alone.count);
    EXPECT_EQ(together.board, alone.board);
  }
}

// Closing the window in a search far too long to finish ends the turn, and every thread's
// search, at once. On one thread the window's own thread searches, and sees the close only
// from inside its search.
TEST(ComputerTurnOnThreads, ClosingTheWindowEndsTheSearch) {
  for (const int threads : {1, 4}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    TForm1 form;
    form.SetMessageBox([](const QString&) {});
    form.SetSearchThreads(threads);
    form.show();
    form.SpinEdit1->setValue(8);
    form.NewGame();
    form.SpinEdit2->setValue(20);
    std::chrono::steady_clock::time_point closed;
    QTimer::singleShot(100, &form, [&] {
      closed = std::chrono::steady_clock::now();
      form.close();
    });
    int moveX = 99;
    int moveY = 99;
    form.ComputerMove(moveX, moveY);
    EXPECT_LT(std::chrono::steady_clock::now() - closed, std::chrono::seconds(5));
    EXPECT_EQ(moveX, -1);
    EXPECT_FALSE(form.isVisible());
  }
}

}  // namespace
