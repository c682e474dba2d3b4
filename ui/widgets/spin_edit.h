// A number field with up and down arrows that always keeps its value within its bounds: a
// typed value outside them goes to the nearer bound when the field loses the focus, and a text
// that does not read as a number counts as the lower bound.
#pragma once

#include <QSpinBox>

class SpinEdit : public QSpinBox {
  Q_OBJECT

 public:
  SpinEdit(int minimum, int maximum, int value, QWidget* parent);

 protected:
  QValidator::State validate(QString& text, int& pos) const override;
  void fixup(QString& text) const override;
  int valueFromText(const QString& text) const override;
};
