#include <QAbstractItemView>
#include <QFontInfo>
#include <QScreen>
#include <algorithm>
#include <vector>

#include "tests/window_controls.h"
#include "tests/window_fixture.h"

namespace {

QString TextOf(const QWidget* w) {
  if (auto* label = qobject_cast<const QLabel*>(w))
    return label->text();
  if (auto* button = qobject_cast<const QAbstractButton*>(w))
    return button->text();
  if (auto* edit = qobject_cast<const QLineEdit*>(w))
    return edit->text();
  if (auto* combo = qobject_cast<const QComboBox*>(w))
    return combo->currentText();
  if (auto* spin = qobject_cast<const QSpinBox*>(w))
    return QString::number(spin->value());
  return {};
}

class Layout : public WindowTest {};

TEST_F(Layout, EveryControlHasItsPlaceSizeAndText) {
  for (const ControlCase& c : kControls) {
    QWidget* control = Control(*form, c.name);
    ASSERT_NE(control, nullptr) << c.name;
    EXPECT_EQ(control->geometry(), c.geometry) << c.name;
    EXPECT_EQ(TextOf(control), QString::fromUtf8(c.text)) << c.name;
    EXPECT_TRUE(form->rect().contains(control->geometry())) << c.name << " lies outside the window";
  }
}

TEST_F(Layout, StartsWithItsCaptionDefaultsAndStates) {
  EXPECT_EQ(Caption(), "黑白棋");
  EXPECT_EQ(form->SpinEdit1->minimum(), 4);
  EXPECT_EQ(form->SpinEdit1->maximum(), 20);
  EXPECT_EQ(form->SpinEdit2->minimum(), 0);
  EXPECT_EQ(form->SpinEdit2->maximum(), 20);
  EXPECT_TRUE(form->ComboBox1->isEditable());
  ASSERT_EQ(form->ComboBox1->count(), 2);
  EXPECT_EQ(form->ComboBox1->itemText(0), "黑");
  EXPECT_EQ(form->ComboBox1->itemText(1), "白");
  EXPECT_FALSE(form->CheckBox1->isChecked());
  EXPECT_FALSE(form->CheckBox2->isChecked());
  EXPECT_FALSE(form->CheckBox3->isChecked());
  EXPECT_TRUE(form->CheckBox4->isChecked());
  EXPECT_FALSE(form->SpeedButton1->isVisible());
  EXPECT_EQ(form->SpeedButton1->focusPolicy(), Qt::NoFocus);
  EXPECT_FALSE(form->ContinueFlag());
}

TEST_F(Layout, TabOrderFollowsTheLayout) {
  const QWidget* expected[] = {form->SpinEdit1, form->BitBtn1, form->ComboBox1, form->BitBtn2,
                               form->CheckBox1, form->BitBtn3, form->SpinEdit2, form->BitBtn4,
                               form->BitBtn5,   form->Edit1,   form->CheckBox2, form->CheckBox3,
                               form->CheckBox4};
  // One turn of the focus chain, each widget taken as the control it belongs to.
  std::vector<const QWidget*> stops;
  QWidget* w = form->SpinEdit1;
  do {
    const QWidget* control = w;
    while (control != nullptr && control->parentWidget() != form.get()) {
      control = control->parentWidget();
    }
    if (std::find(std::begin(expected), std::end(expected), control) != std::end(expected) &&
        (stops.empty() || stops.back() != control)) {
      stops.push_back(control);
    }
    w = w->nextInFocusChain();
  } while (w != form->SpinEdit1);
  EXPECT_EQ(stops, std::vector<const QWidget*>(std::begin(expected), std::end(expected)));
}

TEST_F(Layout, ControlsUseTheMingFaceAndLabel8Bookman) {
  for (const ControlCase& c : kControls) {
    const QWidget* control = Control(*form, c.name);
    if (control == form->Label8)
      continue;
    EXPECT_EQ(control->font().family(), "細明體") << c.name;
    EXPECT_EQ(control->font().pixelSize(), 12) << c.name;
  }
  EXPECT_EQ(QFontInfo(form->BitBtn1->font()).family(), "AR PL UMing TW");
  EXPECT_EQ(form->Label8->font().family(), "Bookman Old Style");
  EXPECT_EQ(form->Label8->font().pixelSize(), 12);
  EXPECT_TRUE(form->Label8->font().bold());
  EXPECT_TRUE(QFontInfo(form->Label8->font()).family().startsWith("URW Bookman"));
}

TEST_F(Layout, KeysReachTheWindowFirstAndStillReachTheControl) {
  form->SpinEdit2->selectAll();
  QTest::keyClicks(form->SpinEdit2, "3");
  EXPECT_TRUE(form->ContinueFlag());
  EXPECT_EQ(form->SpinEdit2->text(), "3");
}

TEST_F(Layout, AKeyInTheSelectorsOpenListSetsTheFlagToo) {
  form->ComboBox1->showPopup();
  QWidget* list = form->ComboBox1->view();
  ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }));
  ASSERT_NE(list->window(), form.get()) << "the list is a window of its own";
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_TRUE(form->ContinueFlag());
  form->ComboBox1->hidePopup();
}

TEST_F(Layout, TypedSelectorTextStaysAsTypedAndAddsNoItem) {
  form->ComboBox1->setFocus();
  form->ComboBox1->lineEdit()->selectAll();
  QTest::keyClicks(form->ComboBox1->lineEdit(), "red");
  QTest::keyClick(form->ComboBox1->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(Selector(), "red");
  EXPECT_EQ(form->ComboBox1->count(), 2);
  EXPECT_EQ(form->ComboBox1->findText("red"), -1);
}

// The person sees the outer frame, title bar and borders included.
TEST_F(Layout, FirstShowCentresTheFrameOnTheScreenAndKeepsTheClientArea) {
  const QRect available = form->screen()->availableGeometry();
  EXPECT_EQ(form->frameGeometry().center(), available.center());
  ASSERT_NE(form->frameGeometry().size(), form->size()) << "the platform gives the window a frame";
  EXPECT_EQ(form->size(), QSize(734, 527));
}

TEST_F(Layout, ContinueButtonSetsTheFlag) {
  form->SpeedButton1->click();
  EXPECT_TRUE(form->ContinueFlag());
}

}  // namespace
