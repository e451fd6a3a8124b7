#pragma once
// Edits that take what is typed in upper case, before their change
// handlers see it.

class QLineEdit;

void setUpperCase(QLineEdit* edit);
