// The game window: its controls, the game it shows, and the handlers of a person's input.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

#include "rules/board.h"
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

  // The game this window shows; each window has its own.
  rules::GameState& Game() { return game_; }
  const rules::GameState& Game() const { return game_; }

  // Where modal message boxes go; tests answer them here.
  void SetMessageBox(MessageBoxFn show) { messageBox_ = std::move(show); }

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

  void ComputerMove(int& moveX, int& moveY);

  // Handlers.
  void FormCreate();
  void FormShow();
  void FormKeyDown();
  void BitBtn1Click();
  void Image1MouseDown(int X, int Y);
  void SpeedButton1Click();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Marks a handler's span in which the board may change; see TurnUnderWay.
  class BusySpan {
   public:
    explicit BusySpan(bool& busy) : busy_(busy) { busy_ = true; }
    ~BusySpan() { busy_ = false; }
    BusySpan(const BusySpan&) = delete;
    BusySpan& operator=(const BusySpan&) = delete;

   private:
    bool& busy_;
  };

  void CreateControls();
  void SetTabOrder();
  void ShowMessage(const QString& text);

  rules::GameState game_;
  bool continueFlag_ = false;
  bool busy_ = false;
  MessageBoxFn messageBox_;
};
