#include "ui/widgets/accessible_board.h"

#include <QAccessibleWidget>
#include <vector>

#include "ui/widgets/board_picture.h"

namespace {

QString ColumnName(int x) { return QString(QChar(u'a' + x)); }
QString RowName(int y) { return QString::number(y + 1); }

// A cell lives no longer than its table, which the picture removes as it starts to be destroyed
// (ForgetAccessibleBoard): both refer to the picture directly, never to a part of it.
class BoardCell final : public QAccessibleInterface,
                        public QAccessibleTableCellInterface,
                        public QAccessibleActionInterface {
 public:
  BoardCell(BoardPicture& picture, int x, int y) : picture_(picture), x_(x), y_(y) {}

  bool isValid() const override {
    return x_ < picture_.CellsAcross() && y_ < picture_.CellsAcross();
  }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return Table()->window(); }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override { return Table(); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }

  QString text(QAccessible::Text t) const override {
    switch (t) {
      case QAccessible::Name:
        return CellTitle(picture_, x_, y_);
      case QAccessible::Value:
        return Content();
      default:
        return {};
    }
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    const QRect square = picture_.CellRect(x_, y_);
    return QRect(picture_.mapToGlobal(square.topLeft()), square.size());
  }
  QAccessible::Role role() const override { return QAccessible::Cell; }
  QAccessible::State state() const override {
    QAccessible::State state;
    state.invisible = !picture_.isVisible();
    return state;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    switch (type) {
      case QAccessible::TableCellInterface:
        return static_cast<QAccessibleTableCellInterface*>(this);
      case QAccessible::ActionInterface:
        return static_cast<QAccessibleActionInterface*>(this);
      default:
        return nullptr;
    }
  }

  bool isSelected() const override { return false; }
  QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  int columnIndex() const override { return x_; }
  int rowIndex() const override { return y_; }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override { return Table(); }

  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& name) override {
    if (name == pressAction() && isValid()) {
      picture_.PressCell(x_, y_);
    }
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  QAccessibleInterface* Table() const { return QAccessible::queryAccessibleInterface(&picture_); }
  QString Content() const { return picture_.CellContent(x_, y_); }

  BoardPicture& picture_;
  int x_;
  int y_;
};

// Cells are made when first asked for and kept in Qt's cache of interfaces, by id, until the
// table changes its size or goes.
class BoardTable final : public QAccessibleWidget, public QAccessibleTableInterface {
 public:
  explicit BoardTable(BoardPicture& picture)
      : QAccessibleWidget(&picture, QAccessible::Table), picture_(picture) {}
  ~BoardTable() override { ForgetCells(); }

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TableInterface) {
      return static_cast<QAccessibleTableInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
  }

  int childCount() const override { return Across() * Across(); }
  // Row by row, as tables number their cells.
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount()) {
      return nullptr;
    }
    return cellAt(index / Across(), index % Across());
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (child == nullptr || child->parent() != this || child->role() != QAccessible::Cell) {
      return -1;
    }
    auto* cell = const_cast<QAccessibleInterface*>(child)->tableCellInterface();
    return cell->rowIndex() * Across() + cell->columnIndex();
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    const QPoint at = picture_.mapFromGlobal(QPoint(x, y));
    for (int column = 0; column < Across(); ++column) {
      for (int row = 0; row < Across(); ++row) {
        if (picture_.CellRect(column, row).contains(at)) {
          return cellAt(row, column);
        }
      }
    }
    return nullptr;
  }

  QAccessibleInterface* cellAt(int row, int column) const override {
    if (row < 0 || column < 0 || row >= Across() || column >= Across()) {
      return nullptr;
    }
    if (cellsAcross_ != Across()) {
      ForgetCells();
      cellsAcross_ = Across();
      cells_.assign(static_cast<std::size_t>(Across() * Across()), 0);
    }
    QAccessible::Id& id = cells_[static_cast<std::size_t>(row * Across() + column)];
    if (id == 0) {
      id = QAccessible::registerAccessibleInterface(new BoardCell(picture_, column, row));
    }
    return QAccessible::accessibleInterface(id);
  }
  int columnCount() const override { return Across(); }
  int rowCount() const override { return Across(); }
  QString columnDescription(int column) const override { return ColumnName(column); }
  QString rowDescription(int row) const override { return RowName(row); }
  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }

  int selectedCellCount() const override { return 0; }
  QList<QAccessibleInterface*> selectedCells() const override { return {}; }
  int selectedColumnCount() const override { return 0; }
  int selectedRowCount() const override { return 0; }
  QList<int> selectedColumns() const override { return {}; }
  QList<int> selectedRows() const override { return {}; }
  bool isColumnSelected(int) const override { return false; }
  bool isRowSelected(int) const override { return false; }
  bool selectRow(int) override { return false; }
  bool selectColumn(int) override { return false; }
  bool unselectRow(int) override { return false; }
  bool unselectColumn(int) override { return false; }

  void modelChange(QAccessibleTableModelChangeEvent*) override { ForgetCells(); }

 private:
  int Across() const { return picture_.CellsAcross(); }

  void ForgetCells() const {
    for (QAccessible::Id id : cells_) {
      if (id != 0) {
        QAccessible::deleteAccessibleInterface(id);
      }
    }
    cells_.clear();
    cellsAcross_ = 0;
  }

  BoardPicture& picture_;
  mutable std::vector<QAccessible::Id> cells_;
  mutable int cellsAcross_ = 0;
};

// By the object's own type: while a picture is built or destroyed its QWidget part is all
// there is, and it is described as a plain widget then.
QAccessibleInterface* BoardFactory(const QString&, QObject* object) {
  auto* picture = qobject_cast<BoardPicture*>(object);
  return picture != nullptr ? new BoardTable(*picture) : nullptr;
}

}  // namespace

void InstallAccessibleBoard() {
  static const bool installed = (QAccessible::installFactory(BoardFactory), true);
  (void)installed;
}

void ForgetAccessibleBoard(BoardPicture& picture) {
  if (QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&picture)) {
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(table));
  }
}

void TellCellChanged(BoardPicture& picture, int x, int y) {
  QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&picture);
  if (table == nullptr || table->tableInterface() == nullptr) {
    return;
  }
  if (QAccessibleInterface* cell = table->tableInterface()->cellAt(y, x)) {
    QAccessibleEvent changed(cell, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
  }
}

QString CellTitle(const BoardPicture& picture, int x, int y) {
  return ColumnName(x) + RowName(y) + u' ' + picture.CellContent(x, y);
}
