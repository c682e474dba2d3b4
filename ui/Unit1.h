// The game window: its controls, the game it shows, and the handlers of a person's input.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/parallel_search.h"
#include "engine/search_request.h"
#include "engine/searcher.h"
#include "net/messages.h"
#include "net/move_steps.h"
#include "rules/board.h"
#include "sockets/match_inbox.h"
#include "sockets/match_sockets.h"
#include "ui/search_display.h"
#include "ui/widgets/board_picture.h"
#include "ui/widgets/message_box.h"
#include "ui/widgets/spin_edit.h"

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // The controls, by their names in the layout.
  BoardPicture* Image1;
  QLabel* Label1;
  SpinEdit* SpinEdit1;
  QPushButton* BitBtn1;
  QLabel* Label2;
  QComboBox* ComboBox1;
  QLabel* Label3;
  SpinEdit* SpinEdit2;
  QPushButton* BitBtn2;
  QCheckBox* CheckBox1;
  QLabel* Label5;
  QCheckBox* CheckBox3;
  QCheckBox* CheckBox2;
  QCheckBox* CheckBox4;
  QToolButton* SpeedButton1;
  QLabel* Label6;
  QLabel* Label7;
  QPushButton* BitBtn3;
  QPushButton* BitBtn4;
  QLabel* Label4;
  QLineEdit* Edit1;
  QPushButton* BitBtn5;
  QLabel* Label8;
  ServerSocket* ServerSocket1;
  ClientSocket* ClientSocket1;

  // The game this window shows; each window has its own.
  rules::GameState& Game() { return game_; }
  const rules::GameState& Game() const { return game_; }

  // The computer player's searches on this window's game, with this window's displays.
  const engine::BasicSearcher<SearchDisplay>& Searcher() const { return searcher_; }

  // Where modal message boxes go; tests answer them here.
  void SetMessageBox(MessageBoxFn show) { messageBox_ = std::move(show); }

  // The match's port; with 0 the server listens on a port of the system's choice, which
  // ServerSocket1->Port() tells.
  void SetMatchPort(quint16 port) { matchPort_ = port; }
  quint16 MatchPort() const { return matchPort_; }

  // How long each of the four steps of the computer's blinking move is shown; tests shorten it.
  void SetBlinkStep(std::chrono::milliseconds step) { blinkStep_ = step; }

  // True from the start of a person's move, a new board or a computer turn to its end; the
  // handlers that change the board refuse to start meanwhile.
  bool TurnUnderWay() const { return busy_; }
  bool ContinueFlag() const { return continueFlag_; }

  void NewGame();
  char SideToMove() const;
  void ToggleSide();
  void AnnounceResult(char result);

  void DrawGrid();
  void DrawBoard();
  // Tells assistive technology the board as it stands, where a move, the one given, or a new
  // board has been played; never from inside a search, whose trial positions are nobody's
  // to hear.
  void TellBoard(std::optional<QPoint> move = std::nullopt);

  // One move of the computer for the side that the selector names. moveX and moveY get the
  // cell played, or -1 when the turn played nothing.
  void ComputerMove(int& moveX, int& moveY);
  // How long the last computer turn thought: its search, as "思考時間=" shows it.
  std::chrono::duration<double> ThinkingTime() const { return thinkingTime_; }
  // The threads of the computer's searches while its displays are off; at first one per
  // processor core. They are started here, or with the window, and kept.
  void SetSearchThreads(int threads);

  // Shows "繼續" and handles events until it or a key is pressed, or the window closes.
  void Pause();

  // A label's caption grows the label to fit it.
  static void SetLabelCaption(QLabel* label, const QString& text);

  // Handlers.
  void FormCreate();
  void FormShow();
  void FormKeyDown();
  void BitBtn1Click();
  void Image1MouseDown(int X, int Y);
  void Image1RatioChanged();
  void SpeedButton1Click();
  void BitBtn2Click();
  void BitBtn3Click();
  void BitBtn4Click();
  void BitBtn5Click();
  void ServerSocket1ClientConnect(MatchConnection* connection);
  void ServerSocket1ClientRead(QPointer<MatchConnection> connection, const std::string& text);
  void ClientSocket1Connect(MatchConnection* connection);
  void ClientSocket1Read(QPointer<MatchConnection> connection, const std::string& text);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // Marks a handler's span in which the board may change; see TurnUnderWay. Spans nest: a
  // computer turn inside a person's move ends with the move still under way. Match messages
  // that arrived meanwhile are handled once the outermost span has ended.
  class BusySpan {
   public:
    explicit BusySpan(TForm1& form) : form_(form), before_(form.busy_) { form_.busy_ = true; }
    ~BusySpan();
    BusySpan(const BusySpan&) = delete;
    BusySpan& operator=(const BusySpan&) = delete;

   private:
    TForm1& form_;
    bool before_;
  };

  // The window as the road of a match or of its own computer turn sees it (ui/game_copy.h).
  class GameCopy;

  void CreateControls();
  void NameControls();
  void SetTabOrder();
  void CentreOnScreen();
  bool IsPartOfThisWindow(const QWidget* widget) const;
  void ShowMessage(const QString& text);
  // The computer turn's own parts, which the road of a computer turn calls.
  void BlinkMove(const rules::Board& before);
  void EndTurn(net::MatchCopy::TurnEnd how);
  void RedrawIfOwed();
  void WatchConnection(MatchConnection* connection);
  void HandleMatchMessages();
  void TakeMatchText(QPointer<MatchConnection> from, const std::string& text);
  void PlayMatchText(QPointer<MatchConnection> connection, const std::string& text);
  void ShowPeerLeft();

  rules::GameState game_;
  bool continueFlag_ = false;
  bool busy_ = false;
  // Set once the window is closing: searches, pauses and blinks end at once.
  bool closing_ = false;
  bool shownBefore_ = false;
  // The picture went to another ratio while a turn was under way; the turn's end redraws it.
  bool redrawOwed_ = false;
  MessageBoxFn messageBox_;
  std::chrono::milliseconds blinkStep_{100};
  std::chrono::duration<double> thinkingTime_{};
  quint16 matchPort_ = net::kMatchPort;
  MatchInbox* inbox_ = nullptr;
  // The connection whose moves the game is playing, and whether it has gone since.
  QPointer<MatchConnection> playing_;
  bool peerLeft_ = false;
  SearchDisplay display_{*this};
  engine::BasicSearcher<SearchDisplay> searcher_{game_, display_};
  std::unique_ptr<engine::ParallelSearcher> parallel_ =
      std::make_unique<engine::ParallelSearcher>(engine::DefaultSearchThreads());
};
