// Modal message boxes go through one seam, so that tests answer them without a person.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>

using MessageBoxFn = std::function<void(const QString& text)>;

// A modal box with the text and an OK button, over parent.
void ShowModalMessage(QWidget* parent, const QString& title, const QString& text);
