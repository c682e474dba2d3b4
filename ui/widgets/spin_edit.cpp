#include "ui/widgets/spin_edit.h"

#include <QLineEdit>
#include <algorithm>

SpinEdit::SpinEdit(int minimum, int maximum, int value, QWidget* parent) : QSpinBox(parent) {
  setRange(minimum, maximum);
  setValue(value);
  setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
  // The spin box's own textChanged leaves out every text outside the bounds, and the line
  // edit's says nothing of the values the program sets.
  const auto changed = [this] { emit CurrentValueChanged(CurrentValue()); };
  connect(lineEdit(), &QLineEdit::textChanged, this, changed);
  connect(this, &QSpinBox::valueChanged, this, changed);
}

// Any text may be typed; only a number within the bounds is taken while typing, the rest is
// put right by fixup when the field loses the focus.
QValidator::State SpinEdit::validate(QString& text, int& /*pos*/) const {
  bool ok = false;
  const int number = text.trimmed().toInt(&ok);
  return ok && number >= minimum() && number <= maximum() ? QValidator::Acceptable
                                                          : QValidator::Intermediate;
}

void SpinEdit::fixup(QString& text) const { text = QString::number(valueFromText(text)); }

int SpinEdit::valueFromText(const QString& text) const {
  bool ok = false;
  const qlonglong number = text.trimmed().toLongLong(&ok);
  if (!ok) {
    return minimum();
  }
  return static_cast<int>(std::clamp<qlonglong>(number, minimum(), maximum()));
}
