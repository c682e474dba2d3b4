// Fixed-point number texts that round halves up, as a person reads them: 12.5 with no
// decimals is "13" and 0.125 with two is "0.13". printf rounds the binary value to even.
#pragma once

#include <QString>

// value with the given number of decimals; a half rounds away from zero.
QString FormatFixed(double value, int decimals);
