#pragma once
// The payee data SICOOB builds its numbers from. The nosso-número check digit
// reads the agency and client code as stored while the bar code reads their
// digits, so both must already be plain digits of the sizes the bar code
// holds; otherwise the two would be computed from different numbers.

class TZEDuCedente;

// Refuses, with a message for the user, an agency other than 1 to 4 digits
// (not all zeros), a client code other than 1 to 7 digits and a modality
// other than up to 2 digits. Run it once the payee is filled in; every
// SICOOB operation that reads these values runs it too.
void ValidarCedenteBancoob(const TZEDuCedente& cedente);
