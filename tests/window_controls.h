// The window's controls as its layout and a screen reader know them, one list for both.
#pragma once

#include <QRect>
#include <QWidget>

#include "ui/Unit1.h"

struct ControlCase {
  const char* name;
  QRect geometry;
  const char* text;
  // What a screen reader calls it: its text, the label's text for a field the label names, or
  // nullptr for the selector, which is named by its current side.
  const char* spokenName;
};

inline const ControlCase kControls[] = {
    {"Image1", {10, 10, 500, 500}, "", "棋盤"},
    {"Label1", {530, 10, 48, 12}, "遊戲格數", "遊戲格數"},
    {"SpinEdit1", {600, 10, 81, 21}, "6", "遊戲格數"},
    {"BitBtn1", {530, 50, 151, 31}, "產生空白盤面", "產生空白盤面"},
    {"Label2", {530, 90, 24, 12}, "走方", "走方"},
    {"ComboBox1", {600, 90, 81, 20}, "黑", nullptr},
    {"Label3", {530, 140, 48, 12}, "思考層數", "思考層數"},
    {"SpinEdit2", {600, 140, 81, 21}, "6", "思考層數"},
    {"BitBtn2", {530, 170, 161, 31}, "讓電腦下子", "讓電腦下子"},
    {"CheckBox1", {530, 210, 121, 21}, "追蹤電腦思考過程", "追蹤電腦思考過程"},
    {"Label5", {664, 216, 24, 12}, "評估", "評估"},
    {"CheckBox3", {530, 234, 95, 21}, "顯示各點評分", "顯示各點評分"},
    {"CheckBox2", {634, 234, 95, 21}, "顯示走法評分", "顯示走法評分"},
    {"CheckBox4", {528, 264, 97, 17}, "ABCut", "ABCut"},
    {"SpeedButton1", {648, 264, 57, 22}, "繼續", "繼續"},
    {"Label6", {536, 296, 54, 12}, "思考時間=", "思考時間="},
    {"Label7", {536, 312, 54, 12}, "思考盤數=", "思考盤數="},
    {"BitBtn3", {530, 328, 161, 31}, "PASS", "PASS"},
    {"BitBtn4", {530, 370, 161, 31}, "電腦對戰(Server)", "電腦對戰(Server)"},
    {"Label4", {530, 420, 60, 12}, "對方主機IP", "對方主機IP"},
    {"Edit1", {530, 440, 161, 20}, "127.0.0.1", "對方主機IP"},
    {"BitBtn5", {530, 470, 161, 31}, "電腦對戰(Client)", "電腦對戰(Client)"},
    {"Label8", {536, 512, 172, 14}, "Reversi", "Reversi"},
};

inline QWidget* Control(TForm1& form, const char* name) { return form.findChild<QWidget*>(name); }
