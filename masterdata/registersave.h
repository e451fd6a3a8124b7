#pragma once
// The base register form's save, where a new row takes the next free code.

struct NextCodeQuery;
class Tfrmpai;

// Asks "Deseja gravar este registro?"; Yes posts (a new row under the next
// free code of `codes`), No cancels; the data controls are disabled after.
void saveWithNextCode(Tfrmpai& form, const NextCodeQuery& codes);
