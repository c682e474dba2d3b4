// The window as a screen reader reads it, through Qt's accessibility interfaces.
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <QAccessible>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "tests/window_controls.h"
#include "tests/window_fixture.h"
#include "ui/widgets/message_box.h"

namespace {

struct Told {
  QAccessible::Event type;
  QObject* object;
  QString name;
  QString boxText;  // of a message box
  int column = -1;  // of a cell of the board
  int row = -1;
};

std::vector<Told>* told = nullptr;

// An object said destroyed is only forgotten, as a screen reader forgets it: Qt 6.11 tells of
// it from the QWidget's destructor, when neither the object nor its interface can be read.
void Record(QAccessibleEvent* event) {
  if (event->type() == QAccessible::ObjectDestroyed) {
    told->push_back({event->type(), event->object(), {}, {}});
    return;
  }
  QAccessibleInterface* iface = event->accessibleInterface();
  Told t{event->type(), event->object(), iface ? iface->text(QAccessible::Name) : QString(), {}};
  if (auto* box = qobject_cast<QMessageBox*>(event->object())) {
    t.boxText = box->text();
  }
  if (iface != nullptr && iface->tableCellInterface() != nullptr) {
    t.column = iface->tableCellInterface()->columnIndex();
    t.row = iface->tableCellInterface()->rowIndex();
  }
  told->push_back(t);
}

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

class Accessibility : public WindowTest {
 protected:
  // Offscreen there is no screen reader to switch accessibility on; the test does it as one
  // would, and hears what Qt would send it.
  void SetUp() override {
    told = &events;
    QAccessible::installUpdateHandler(Record);
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
    WindowTest::SetUp();
  }
  void TearDown() override {
    form.reset();
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(false);
    QAccessible::installUpdateHandler(nullptr);
    told = nullptr;
  }

  QAccessibleInterface* Board() const {
    return QAccessible::queryAccessibleInterface(form->Image1);
  }
  QAccessibleInterface* Cell(int x, int y) const { return Board()->tableInterface()->cellAt(y, x); }
  static QString Content(char code) {
    return code == rules::kEmpty ? "空" : code == rules::kWhite ? "白" : "黑";
  }
  static QString CellName(int x, int y, char code) {
    return QString(QChar(u'a' + x)) + QString::number(y + 1) + ' ' + Content(code);
  }

  // The cells told as changed, as (column, row).
  std::set<std::pair<int, int>> ToldCells() const {
    std::set<std::pair<int, int>> cells;
    for (const Told& t : events) {
      if (t.column >= 0 && t.type == QAccessible::NameChanged) {
        cells.insert({t.column, t.row});
      }
    }
    return cells;
  }
  std::set<std::pair<int, int>> CellsThatDiffer(const rules::GameState& before) const {
    std::set<std::pair<int, int>> cells;
    for (int x = 0; x < form->Game().boardSize; ++x) {
      for (int y = 0; y < form->Game().boardSize; ++y) {
        if (before.At(x, y) != form->Game().At(x, y)) {
          cells.insert({x, y});
        }
      }
    }
    return cells;
  }
  // The one cell that was empty before and holds a disc now.
  std::pair<int, int> LastMove(const rules::GameState& before) const {
    std::vector<std::pair<int, int>> placed;
    for (const auto& [x, y] : CellsThatDiffer(before)) {
      if (before.At(x, y) == rules::kEmpty) {
        placed.emplace_back(x, y);
      }
    }
    EXPECT_EQ(placed.size(), 1u);
    return placed.empty() ? std::pair{-1, -1} : placed.front();
  }
  QStringList CaptionsTold() const {
    QStringList captions;
    for (const Told& t : events) {
      if (t.object == form.get() && t.type == QAccessible::NameChanged) {
        captions << t.name;
      }
    }
    return captions;
  }

  void ExpectCellsShowTheBoard() const {
    const int n = form->Game().boardSize;
    ASSERT_EQ(Board()->childCount(), n * n);
    for (int x = 0; x < n; ++x) {
      for (int y = 0; y < n; ++y) {
        QAccessibleInterface* cell = Cell(x, y);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->role(), QAccessible::Cell);
        EXPECT_EQ(cell->text(QAccessible::Name), CellName(x, y, form->Game().At(x, y)));
        EXPECT_EQ(cell->tableCellInterface()->columnIndex(), x);
        EXPECT_EQ(cell->tableCellInterface()->rowIndex(), y);
        EXPECT_EQ(Board()->child(y * n + x), cell) << "cells are numbered row by row";
        EXPECT_EQ(Board()->indexOfChild(cell), y * n + x);
      }
    }
  }

  std::vector<Told> events;
};

TEST_F(Accessibility, EveryControlHasAName) {
  for (const ControlCase& c : kControls) {
    if (c.spokenName == nullptr) {
      continue;
    }
    QWidget* control = Control(*form, c.name);
    ASSERT_NE(control, nullptr) << c.name;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control);
    ASSERT_NE(iface, nullptr) << c.name;
    EXPECT_EQ(iface->text(QAccessible::Name), Text(c.spokenName)) << c.name;
  }
  // The fields still say their values.
  EXPECT_EQ(QAccessible::queryAccessibleInterface(form->SpinEdit1)->text(QAccessible::Value), "6");
  EXPECT_EQ(QAccessible::queryAccessibleInterface(form->Edit1)->text(QAccessible::Value),
            "127.0.0.1");
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form.get());
  EXPECT_EQ(window->text(QAccessible::Name), "黑白棋");
  EXPECT_EQ(window->role(), QAccessible::Window);
}

// A screen reader says the label with the field it labels. The selector is named by the label
// too, though Qt on Linux names an editable selector by its text and links the label to it.
TEST_F(Accessibility, TheLabelsNameTheirFields) {
  const std::pair<QLabel*, QWidget*> fields[] = {{form->Label1, form->SpinEdit1},
                                                 {form->Label2, form->ComboBox1},
                                                 {form->Label3, form->SpinEdit2},
                                                 {form->Label4, form->Edit1}};
  for (const auto& [label, field] : fields) {
    const std::string name = field->objectName().toStdString();
    EXPECT_EQ(field->accessibleName(), label->text()) << name;
    const auto labels = QAccessible::queryAccessibleInterface(field)->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1) << name;
    EXPECT_EQ(labels[0].first->object(), label) << name;
  }
}

TEST_F(Accessibility, TheBoardIsATableOfItsCells) {
  QAccessibleInterface* board = Board();
  EXPECT_EQ(board->role(), QAccessible::Table);
  ASSERT_NE(board->tableInterface(), nullptr);
  EXPECT_EQ(board->tableInterface()->columnCount(), 6);
  EXPECT_EQ(board->tableInterface()->rowCount(), 6);
  EXPECT_EQ(board->tableInterface()->columnDescription(3), "d");
  EXPECT_EQ(board->tableInterface()->rowDescription(2), "3");
  ExpectCellsShowTheBoard();
  // The cell in the window where the picture shows it.
  const QRect c4 = Cell(2, 3)->rect();
  EXPECT_EQ(c4, QRect(form->Image1->mapToGlobal(QPoint(2 * 83, 3 * 83)), QSize(83, 83)));
  EXPECT_EQ(board->childAt(c4.center().x(), c4.center().y()), Cell(2, 3));
  EXPECT_EQ(Cell(6, 0), nullptr);

  form->SpinEdit1->setValue(20);
  form->BitBtn1->click();
  EXPECT_EQ(board->tableInterface()->columnCount(), 20);
  EXPECT_EQ(board->tableInterface()->columnDescription(19), "t");
  ExpectCellsShowTheBoard();
  EXPECT_TRUE(std::any_of(events.begin(), events.end(), [&](const Told& t) {
    return t.type == QAccessible::TableModelChanged && t.object == form->Image1;
  }));
}

// The board's description names the move played: where the computer played, for instance,
// which a screen reader would otherwise find only by going through the changed cells.
TEST_F(Accessibility, AMoveTellsEveryCellItChangedAndNamesItself) {
  EXPECT_EQ(Board()->text(QAccessible::Description), "") << "no move on a new board";
  const rules::GameState before = form->Game();
  form->SpinEdit2->setValue(2);
  form->BitBtn2->click();
  ASSERT_FALSE(CellsThatDiffer(before).empty());
  EXPECT_EQ(ToldCells(), CellsThatDiffer(before));
  ExpectCellsShowTheBoard();
  const auto [x, y] = LastMove(before);
  EXPECT_EQ(Board()->text(QAccessible::Description), CellName(x, y, rules::kBlack));
  EXPECT_TRUE(std::any_of(events.begin(), events.end(), [&](const Told& t) {
    return t.type == QAccessible::DescriptionChanged && t.object == form->Image1;
  }));
  form->BitBtn1->click();
  EXPECT_EQ(Board()->text(QAccessible::Description), "");
}

// With the trace on, the search redraws each of its trial positions; none of them is told,
// nor anything else from inside the tree beyond the progress in the caption.
TEST_F(Accessibility, NothingOfTheSearchsTrialsIsTold) {
  SetPosition("....../....../..BW../..WB../....../......", 6);
  events.clear();
  const rules::GameState before = form->Game();
  form->CheckBox1->setChecked(true);
  form->SpinEdit2->setValue(3);
  form->BitBtn2->click();
  EXPECT_EQ(ToldCells(), CellsThatDiffer(before));
  EXPECT_GT(form->Searcher().PositionsSearched(), 100);
  // The count of positions is told once the search has ended. Qt 6.11 tells of the label's
  // moves and resizes as well, under the name it has meanwhile, which says no count.
  QStringList counts;
  for (const Told& t : events) {
    if (t.object == form->Label7 && t.type == QAccessible::NameChanged) {
      counts << t.name;
    }
  }
  ASSERT_LE(counts.size(), 2) << counts.join(", ").toStdString();
  EXPECT_EQ(counts.back(), form->Label7->text());
  // One progress caption for each cell of the top level, then whose turn it is.
  const QStringList captions = CaptionsTold();
  EXPECT_EQ(captions.size(), 36 + 1) << captions.join(", ").toStdString();
  EXPECT_EQ(captions.value(0), "電腦思考 3%");
  EXPECT_EQ(captions.value(35), "電腦思考 100%");
  EXPECT_EQ(captions.value(36), "白下");
}

TEST_F(Accessibility, APressThroughTheInterfacePlaysTheCellAsAMousePressDoes) {
  // e3, column 4 and row 2, is a legal first move for black.
  QAccessibleInterface* e3 = Cell(4, 2);
  ASSERT_NE(e3->actionInterface(), nullptr);
  EXPECT_TRUE(
      e3->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
  e3->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(form->Game().At(4, 2), rules::kEmpty) << "played after the request returns";
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->Game().At(4, 2) == rules::kBlack; }, 5000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form->TurnUnderWay(); }, 5000));
  EXPECT_EQ(Selector(), "黑") << "the computer answered";
  EXPECT_EQ(e3->text(QAccessible::Name), "e3 黑");
  ExpectCellsShowTheBoard();

  // An occupied cell is refused as a press on it would be.
  Cell(4, 2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.isEmpty(); }, 5000));
  EXPECT_EQ(messages, QStringList{"無法下這裡"});
}

// Black fills the board, turning (4, 4) and (3, 3): 22 black, 14 white.
TEST_F(Accessibility, TheResultInTheCaptionIsTold) {
  SetPosition("BBBBBB/BBBBBB/BBBBBB/WWWWWW/WWWWWB/WWWWW.", 6);
  events.clear();
  PressCell(5, 5);
  EXPECT_EQ(CaptionsTold(), QStringList{"黑勝8"});
  EXPECT_EQ(ToldCells(), (std::set<std::pair<int, int>>{{5, 5}, {4, 4}, {3, 3}}));
}

TEST_F(Accessibility, AMessageBoxIsToldAsAnAlert) {
  QTimer::singleShot(0, [] {
    if (QWidget* box = QApplication::activeModalWidget()) {
      box->close();
    }
  });
  ShowModalMessage(form.get(), "黑白棋", "無法下這裡");
  const auto alert = std::find_if(events.begin(), events.end(),
                                  [](const Told& t) { return t.type == QAccessible::Alert; });
  ASSERT_NE(alert, events.end());
  EXPECT_EQ(alert->boxText, "無法下這裡");
}

}  // namespace

// A screen reader that follows the board: it knows the board and its cells by their ids, as
// the AT-SPI bridge names objects, and reads them again when something happens; here when a
// control is added to the window, while the control is still being built, and when one says it
// is destroyed, when only its QObject and QWidget parts are left. It reads the new control too.
class ScreenReader : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::ChildAdded) {
      QObject* child = static_cast<QChildEvent*>(event)->child();
      connect(child, &QObject::destroyed, this, &ScreenReader::ReadAllAgain);
      Read(QAccessible::queryAccessibleInterface(child));
    }
    return false;
  }
  void ReadAllAgain() {
    for (QAccessible::Id id : std::set<QAccessible::Id>(known_)) {
      Read(QAccessible::accessibleInterface(id));
    }
  }
  // Its name, role and state, and its children's, down to the board's cells.
  void Read(QAccessibleInterface* iface, int depth = 0) {
    if (iface == nullptr || !iface->isValid()) {
      return;
    }
    if (iface->role() == QAccessible::Table || iface->role() == QAccessible::Cell) {
      known_.insert(QAccessible::uniqueId(iface));
    }
    iface->text(QAccessible::Name);
    iface->state();
    if (QAccessibleTableInterface* table = iface->tableInterface()) {
      table->columnDescription(table->columnCount() - 1);
    }
    for (int i = 0; depth < 2 && i < iface->childCount(); ++i) {
      Read(iface->child(i), depth + 1);
    }
  }
  std::size_t Known() const { return known_.size(); }

 private:
  std::set<QAccessible::Id> known_;
};

TEST_F(Accessibility, TheWindowIsReadWhileItIsBuiltAndWhileItGoes) {
  ScreenReader reader;
  qApp->installEventFilter(&reader);
  for (int window = 0; window < 2; ++window) {
    form.reset();
    WindowTest::SetUp();
    EXPECT_EQ(Board()->role(), QAccessible::Table) << "the board is a table once it is built";
    reader.Read(QAccessible::queryAccessibleInterface(form.get()));
  }
  EXPECT_GT(reader.Known(), 36u) << "the cells of the board were read too";
  form.reset();
  qApp->removeEventFilter(&reader);
}
