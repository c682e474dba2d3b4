#include "ui/Unit1.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QShowEvent>
#include <algorithm>

#include "engine/search_start.h"
#include "ui/board_view.h"
#include "ui/texts.h"
#include "ui/widgets/fonts.h"

namespace {

// The client area that holds every control; with a frame the window is 742 × 554.
constexpr int kClientWidth = 734;
constexpr int kClientHeight = 527;

constexpr int kMinDepth = 0;

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

// A screen reader takes the game's window for a window, as it does a main window, and its
// caption for the window's title; Qt would describe a plain widget as a client area.
QAccessibleInterface* GameWindowAccessible(const QString& className, QObject* object) {
  if (className == QLatin1String("TForm1") && object->isWidgetType()) {
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
  }
  return nullptr;
}

// Names the control as the layout does and puts it in its place.
template <typename Control>
Control* Place(Control* control, const char* name, int left, int top, int width, int height) {
  control->setObjectName(name);
  control->setGeometry(left, top, width, height);
  return control;
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
  static const bool accessible = (QAccessible::installFactory(GameWindowAccessible), true);
  (void)accessible;
  InstallFontSubstitutes();
  setWindowTitle(Text(texts::kWindowCaption));
  setFont(PixelFont(kControlFace, 12));
  resize(kClientWidth, kClientHeight);
  QPalette buttonFace = palette();
  buttonFace.setColor(QPalette::Window, buttonFace.color(QPalette::Button));
  setPalette(buttonFace);
  setAutoFillBackground(true);

  CreateControls();
  NameControls();
  SetTabOrder();
  display_.FollowControls();
  messageBox_ = [this](const QString& text) {
    ShowModalMessage(this, Text(texts::kWindowCaption), text);
  };
  // Key preview: the window sees every key before the control with the focus.
  qApp->installEventFilter(this);
  FormCreate();
}

TForm1::~TForm1() { qApp->removeEventFilter(this); }

void TForm1::CreateControls() {
  Image1 = Place(new BoardPicture(kPictureSize, kPictureSize, this), "Image1", 10, 10, 500, 500);
  Label1 = Place(new QLabel(Text(texts::kBoardSizeLabel), this), "Label1", 530, 10, 48, 12);
  SpinEdit1 = Place(
      new SpinEdit(rules::kMinBoardSize, rules::kMaxBoardSize, rules::kDefaultBoardSize, this),
      "SpinEdit1", 600, 10, 81, 21);
  BitBtn1 = Place(new QPushButton(Text(texts::kNewBoardButton), this), "BitBtn1", 530, 50, 151, 31);
  Label2 = Place(new QLabel(Text(texts::kSideLabel), this), "Label2", 530, 90, 24, 12);
  ComboBox1 = Place(new QComboBox(this), "ComboBox1", 600, 90, 81, 20);
  ComboBox1->setEditable(true);
  // The selector holds the side as its text; what the person types is no new item.
  ComboBox1->setInsertPolicy(QComboBox::NoInsert);
  ComboBox1->addItems({Text(texts::kBlackSide), Text(texts::kWhiteSide)});
  ComboBox1->setCurrentText(Text(texts::kBlackSide));
  Label3 = Place(new QLabel(Text(texts::kDepthLabel), this), "Label3", 530, 140, 48, 12);
  SpinEdit2 = Place(new SpinEdit(kMinDepth, engine::kMaxDepth, engine::kDefaultDepth, this),
                    "SpinEdit2", 600, 140, 81, 21);
  BitBtn2 =
      Place(new QPushButton(Text(texts::kComputerMoveButton), this), "BitBtn2", 530, 170, 161, 31);
  CheckBox1 =
      Place(new QCheckBox(Text(texts::kTraceCheckBox), this), "CheckBox1", 530, 210, 121, 21);
  Label5 = Place(new QLabel(Text(texts::kEvaluationLabel), this), "Label5", 664, 216, 24, 12);
  CheckBox3 =
      Place(new QCheckBox(Text(texts::kCellScoresCheckBox), this), "CheckBox3", 530, 234, 95, 21);
  CheckBox2 =
      Place(new QCheckBox(Text(texts::kMoveScoresCheckBox), this), "CheckBox2", 634, 234, 95, 21);
  CheckBox4 =
      Place(new QCheckBox(Text(texts::kCutOffCheckBox), this), "CheckBox4", 528, 264, 97, 17);
  CheckBox4->setChecked(true);
  SpeedButton1 = Place(new QToolButton(this), "SpeedButton1", 648, 264, 57, 22);
  SpeedButton1->setText(Text(texts::kContinueButton));
  SpeedButton1->setAutoRaise(true);
  SpeedButton1->setFocusPolicy(Qt::NoFocus);
  SpeedButton1->hide();
  Label6 = Place(new QLabel(Text(texts::kThinkingTimeLabel), this), "Label6", 536, 296, 54, 12);
  Label7 = Place(new QLabel(Text(texts::kPositionsLabel), this), "Label7", 536, 312, 54, 12);
  BitBtn3 = Place(new QPushButton(Text(texts::kPassButton), this), "BitBtn3", 530, 328, 161, 31);
  BitBtn4 = Place(new QPushButton(Text(texts::kServerButton), this), "BitBtn4", 530, 370, 161, 31);
  Label4 = Place(new QLabel(Text(texts::kPeerAddressLabel), this), "Label4", 530, 420, 60, 12);
  Edit1 = Place(new QLineEdit(Text(texts::kDefaultPeerAddress), this), "Edit1", 530, 440, 161, 20);
  BitBtn5 = Place(new QPushButton(Text(texts::kClientButton), this), "BitBtn5", 530, 470, 161, 31);
  Label8 = Place(new QLabel(Text(texts::kLabel8), this), "Label8", 536, 512, 172, 14);
  Label8->setFont(PixelFont(kLabel8Face, 12, /*bold=*/true));
  ServerSocket1 = new ServerSocket(this);
  ClientSocket1 = new ClientSocket(this);
  inbox_ = new MatchInbox([this](QPointer<MatchConnection> from,
                                 const std::string& text) { TakeMatchText(from, text); },
                          [this] { return busy_ || closing_; }, this);

  connect(Image1, &BoardPicture::Pressed, this, &TForm1::Image1MouseDown);
  // Queued: the picture notices a new ratio while it handles an event of its own.
  connect(Image1, &BoardPicture::RatioChanged, this, &TForm1::Image1RatioChanged,
          Qt::QueuedConnection);
  connect(BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
  connect(SpeedButton1, &QToolButton::clicked, this, &TForm1::SpeedButton1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &TForm1::BitBtn2Click);
  connect(BitBtn3, &QPushButton::clicked, this, &TForm1::BitBtn3Click);
  connect(BitBtn4, &QPushButton::clicked, this, &TForm1::BitBtn4Click);
  connect(BitBtn5, &QPushButton::clicked, this, &TForm1::BitBtn5Click);
  connect(ServerSocket1, &ServerSocket::ClientConnected, this, &TForm1::ServerSocket1ClientConnect);
  connect(ClientSocket1, &ClientSocket::Connected, this, &TForm1::ClientSocket1Connect);
  // Queued, so that no message box runs inside a socket's own signal.
  connect(ServerSocket1, &ServerSocket::Failed, this, &TForm1::ShowMessage, Qt::QueuedConnection);
  connect(ClientSocket1, &ClientSocket::Failed, this, &TForm1::ShowMessage, Qt::QueuedConnection);
}

// A label names the field beside it, as assistive technology reads the window; buttons and
// check boxes are named by their own texts.
void TForm1::NameControls() {
  const std::pair<QLabel*, QWidget*> fields[] = {
      {Label1, SpinEdit1}, {Label2, ComboBox1}, {Label3, SpinEdit2}, {Label4, Edit1}};
  for (const auto& [label, field] : fields) {
    // The buddy links the label to its field; Qt on Linux names an editable selector by its
    // text and has the screen reader say the label from that link.
    label->setBuddy(field);
    field->setAccessibleName(label->text());
  }
  Image1->setAccessibleName(Text(texts::kBoardName));
}

void TForm1::SetTabOrder() {
  const QWidget* order[] = {SpinEdit1, BitBtn1,   ComboBox1, BitBtn2, CheckBox1,
                            BitBtn3,   SpinEdit2, BitBtn4,   BitBtn5, Edit1,
                            CheckBox2, CheckBox3, CheckBox4};
  for (std::size_t i = 1; i < std::size(order); ++i) {
    setTabOrder(const_cast<QWidget*>(order[i - 1]), const_cast<QWidget*>(order[i]));
  }
}

void TForm1::FormCreate() {
  // Qt's backing store paints every widget double-buffered; painting straight onto the screen
  // would flicker with every redraw of the board.
  setAttribute(Qt::WA_PaintOnScreen, false);
}

void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A spontaneous show is the window coming back from being minimised, not being shown.
  if (!event->spontaneous()) {
    if (!shownBefore_) {
      shownBefore_ = true;
      CentreOnScreen();
    }
    FormShow();
  }
}

// By the outer frame as the platform reports it at the first show, title bar and borders
// included; on a screen smaller than the window the title bar stays on the screen.
void TForm1::CentreOnScreen() {
  const QScreen* screen = this->screen();
  if (screen == nullptr) {
    return;
  }
  const QRect available = screen->availableGeometry();
  QRect frame = frameGeometry();
  frame.moveCenter(available.center());
  move(std::max(frame.left(), available.left()), std::max(frame.top(), available.top()));
}

void TForm1::FormShow() { NewGame(); }

// The caption is the status line: whose turn, the progress of a search, the result. Every
// text written into it is told once as the window's new name. Qt 6.8 tells it itself; Qt 6.4
// does not, so the window tells it there and on the untried versions between, where a name
// told twice is better than one never told.
void TForm1::changeEvent(QEvent* event) {
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
  if (event->type() == QEvent::WindowTitleChange && QAccessible::isActive()) {
    QAccessibleEvent renamed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
  }
#endif
  QWidget::changeEvent(event);
}

void TForm1::closeEvent(QCloseEvent* event) {
  closing_ = true;
  parallel_->RequestStop();
  QWidget::closeEvent(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
      IsPartOfThisWindow(static_cast<QWidget*>(watched))) {
    FormKeyDown();
  }
  return false;  // the key goes on to the control with the focus
}

// A control's popup, such as the selector's open list, is a window of its own that belongs to
// the control; a dialog over this window is not part of it.
bool TForm1::IsPartOfThisWindow(const QWidget* widget) const {
  for (; widget != nullptr; widget = widget->parentWidget()) {
    if (widget == this) {
      return true;
    }
    if (widget->isWindow() && widget->windowType() != Qt::Popup) {
      return false;
    }
  }
  return false;
}

void TForm1::FormKeyDown() { continueFlag_ = true; }

void TForm1::SpeedButton1Click() { continueFlag_ = true; }

void TForm1::NewGame() {
  // A new game plays no connection's moves until a text of one is played on it.
  playing_ = nullptr;
  peerLeft_ = false;
  rules::ResetBoard(game_, SpinEdit1->CurrentValue());
  DrawBoard();
  TellBoard();
  ComboBox1->setCurrentText(Text(texts::kBlackSide));
}

void TForm1::BitBtn1Click() {
  if (busy_) {
    return;
  }
  BusySpan span(*this);
  NewGame();
}

char TForm1::SideToMove() const {
  return ComboBox1->currentText() == Text(texts::kWhiteSide) ? rules::kWhite : rules::kBlack;
}

void TForm1::ToggleSide() {
  ComboBox1->setCurrentText(SideToMove() == rules::kWhite ? Text(texts::kBlackSide)
                                                          : Text(texts::kWhiteSide));
}

void TForm1::AnnounceResult(char result) {
  const std::string text = rules::ResultText(result, rules::DiscMargin(game_));
  if (!text.empty()) {
    setWindowTitle(QString::fromStdString(text));
  }
}

void TForm1::ShowMessage(const QString& text) { messageBox_(text); }

void TForm1::SetLabelCaption(QLabel* label, const QString& text) {
  label->setText(text);
  label->adjustSize();
}
