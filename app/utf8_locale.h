// The character type a program starts in: UTF-8 in every locale, chosen before Qt starts.
#pragma once

// Qt works in UTF-8 only: started where the character type (LC_CTYPE) has another encoding,
// as in the C locale that cron, services and bare ssh sessions give, Qt 6.8 switches it to a
// UTF-8 locale itself and says so in four lines on stderr. Called first thing in main, this
// makes the same choice as Qt, the environment's locale in UTF-8 or else C.UTF-8, and puts it
// in the environment where Qt reads the locale, so that Qt finds UTF-8 and stays silent.
// Where the machine has no UTF-8 locale at all nothing changes, and Qt's warning tells of
// that real problem.
void ChooseUtf8Locale();
