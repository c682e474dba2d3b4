// A number field with up and down arrows that always keeps its value within its bounds: a
// typed value outside them goes to the nearer bound when the field loses the focus, and a text
// that does not read as a number counts as the lower bound.
#pragma once

#include <QSpinBox>

class SpinEdit : public QSpinBox {
  Q_OBJECT

 public:
  SpinEdit(int minimum, int maximum, int value, QWidget* parent);

  // The value its text gives now, brought within the bounds as losing the focus would bring
  // it. value() lags behind while the field has the focus: it keeps the last text that lay
  // within the bounds.
  int CurrentValue() const { return valueFromText(cleanText()); }

 signals:
  // The text changed, within the bounds or not; value is CurrentValue.
  void CurrentValueChanged(int value);

 protected:
  QValidator::State validate(QString& text, int& pos) const override;
  void fixup(QString& text) const override;
  int valueFromText(const QString& text) const override;
};
